#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

namespace sumire {

// The program's help, "<program name>.html" beside the executable, in a window of its own that stays open
// beside the quiz. Links inside the help are followed in the window; web links go to the desktop's browser.
// A desktop viewer would depend on what the desktop has, and may say it showed a page it never showed.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    static QString helpFile(const QString& programDirectory, const QString& programName);

    // `file` is the help file, which must exist.
    HelpWindow(const QString& file, QWidget* owner);

    QTextBrowser& browser() { return *m_browser; }

private:
    void follow(const QUrl& link);

    QTextBrowser* m_browser;
};

} // namespace sumire
