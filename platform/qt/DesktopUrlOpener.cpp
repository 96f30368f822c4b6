#include "platform/qt/DesktopUrlOpener.h"

#include "platform/qt/Cp932Text.h"

#include <QDesktopServices>
#include <QUrl>

namespace sumire {

DesktopUrlOpener::DesktopUrlOpener()
{
    UrlOpener::install(this);
}

DesktopUrlOpener::~DesktopUrlOpener()
{
    UrlOpener::install(nullptr);
}

bool DesktopUrlOpener::openWebUrl(const std::string& url)
{
    // Book URLs are cp932 bytes; a URL with Japanese in its path is encoded by QUrl on the way out.
    const QUrl target(Cp932Text::decode(url), QUrl::TolerantMode);
    return target.isValid() && QDesktopServices::openUrl(target);
}

QString DesktopUrlOpener::failureMessage(Result result, const std::string& url)
{
    const QString shown = Cp932Text::decode(url);
    if (result == Result::NotWebUrl) {
        return QStringLiteral("「%1」はWebページのURLではないため開きません。").arg(shown);
    }
    return QStringLiteral("URLを開けませんでした。\n「%1」").arg(shown);
}

} // namespace sumire
