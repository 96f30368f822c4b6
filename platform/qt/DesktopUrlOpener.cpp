#include "platform/qt/DesktopUrlOpener.h"

#include "platform/qt/Cp932Text.h"
#include "platform/qt/MessageBox.h"

#include <QApplication>
#include <QProcess>
#include <QUrl>

namespace sumire {

namespace {

// What xdg-open's exit status says in the user's language, or nothing for a status it does not give.
QString exitReason(int status)
{
    switch (status) {
    case 2:
        return QStringLiteral("ファイルがありません");
    case 3:
        return QStringLiteral("開くためのプログラムがありません");
    case 4:
        return QStringLiteral("開く操作に失敗しました");
    default:
        return {};
    }
}

// What xdg-open's exit status says; for any other failure, as of a shell that could not run the opener, the last
// line the opener wrote on its error output, else the status itself.
QString whyFailed(QProcess& process)
{
    if (process.exitStatus() == QProcess::CrashExit) {
        return QStringLiteral("異常終了しました");
    }
    if (const QString known = exitReason(process.exitCode()); !known.isEmpty()) {
        return known;
    }
    const QStringList lines =
        QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!lines.isEmpty()) {
        return lines.constLast().trimmed();
    }
    return QStringLiteral("終了コード %1").arg(process.exitCode());
}

} // namespace

DesktopUrlOpener::DesktopUrlOpener(QString opener) : m_opener(std::move(opener))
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
    if (!target.isValid()) {
        return false;
    }
    // The opener may stay for as long as the browser it started runs; it runs under a shell of its own, so that
    // ending the program ends the shell only and leaves the browser open. The URL is an argument, never a command.
    auto* process = new QProcess(this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [process, url] {
        process->deleteLater();
        if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0) {
            return;
        }
        MessageBox::warning(QApplication::activeWindow(), failureMessage(Result::Failed, url, whyFailed(*process)));
    });
    connect(process, &QProcess::errorOccurred, this, [process, url](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            MessageBox::warning(
                QApplication::activeWindow(),
                failureMessage(Result::Failed, url, QStringLiteral("開くためのプログラムがありません")));
        }
    });
    process->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("\"$0\" \"$1\"; exit $?"), m_opener,
                                               QString::fromUtf8(target.toEncoded())});
    return true;
}

QString DesktopUrlOpener::failureMessage(Result result, const std::string& url, const QString& reason)
{
    const QString shown = Cp932Text::decode(url);
    if (result == Result::NotWebUrl) {
        return QStringLiteral("「%1」はWebページのURLではないため開きません。").arg(shown);
    }
    QString message = QStringLiteral("URLを開けませんでした。\n「%1」").arg(shown);
    if (!reason.isEmpty()) {
        message += QStringLiteral("\n(%1)").arg(reason);
    }
    return message;
}

} // namespace sumire
