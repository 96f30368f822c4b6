#include "dialogs/HelpWindow.h"

#include "content/UrlOpener.h"
#include "platform/qt/DesktopUrlOpener.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/ScreenFit.h"

#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace sumire {

QString HelpWindow::helpFile(const QString& programDirectory, const QString& programName)
{
    return programDirectory + QLatin1Char('/') + programName + QStringLiteral(".html");
}

HelpWindow::HelpWindow(const QString& file, QWidget* owner)
    : QWidget(owner, Qt::Window),
      m_browser(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("すみれ舎 ヘルプ"));
    // Links are followed here, so that none is handed to a viewer unasked.
    m_browser->setOpenLinks(false);
    m_browser->setSource(QUrl::fromLocalFile(file));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    // Closed by Esc like every other window of the program; it stays made, and comes back as it was.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
    ScreenFit::resize(this, QSize(720, 800));
    ScreenFit::centre(this, owner);
}

void HelpWindow::follow(const QUrl& link)
{
    const QUrl target = m_browser->source().resolved(link);
    if (target.isLocalFile() || target.scheme().isEmpty()) {
        m_browser->setSource(target);
        return;
    }
    const std::string url = target.toEncoded().toStdString();
    const UrlOpener::Result result = UrlOpener::instance().open(url);
    if (result != UrlOpener::Result::Opened) {
        MessageBox::warning(this, DesktopUrlOpener::failureMessage(result, url));
    }
}

} // namespace sumire
