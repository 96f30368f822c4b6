#pragma once

#include "content/UrlOpener.h"

#include <QObject>
#include <QString>

namespace sumire {

// Opens web addresses with the desktop's opener, xdg-open, which hands them to the default browser. The opener
// tells only by its exit status that no browser took the page, which may be long after the call; its failure,
// with the reason it gave, is then shown in a warning over the window in front. Installs itself for its lifetime.
class DesktopUrlOpener : public QObject, public UrlOpener {
    Q_OBJECT
public:
    // `opener` is the program that takes the URL as its one argument.
    explicit DesktopUrlOpener(QString opener = QStringLiteral("xdg-open"));
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    // The warning for a URL (cp932 bytes) that `open` did not open; `reason` is the opener's, when it gave one.
    static QString failureMessage(Result result, const std::string& url, const QString& reason = {});

protected:
    bool openWebUrl(const std::string& url) override;

private:
    QString m_opener;
};

} // namespace sumire
