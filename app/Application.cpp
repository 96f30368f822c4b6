#include "app/Application.h"

#include "app/MainFrame.h"
#include "content/AsciiCase.h"
#include "platform/posix/Directory.h"
#include "platform/posix/File.h"
#include "platform/posix/Random.h"
#include "platform/qt/MessageBox.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QString>

#include <climits>
#include <ctime>
#include <functional>
#include <unistd.h>
#include <utility>

namespace sumire {

namespace {

QString native(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Calls `then` once: with true after `dialog` has painted its first frame, with false when it goes before.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget* dialog, std::function<void(bool)> then) : QObject(dialog), m_then(std::move(then))
    {
        dialog->installEventFilter(this);
    }
    ~AfterFirstFrame() override { fire(false); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            // Queued, so that the frame being painted reaches the screen first.
            QMetaObject::invokeMethod(
                this, [this] { fire(true); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Hide) {
            fire(false);
        }
        return false;
    }

private:
    void fire(bool dialogShows)
    {
        if (m_then) {
            std::exchange(m_then, nullptr)(dialogShows);
        }
    }

    std::function<void(bool)> m_then;
};

// The first window a user can use is the book selection, or the box that the library is empty, which the main
// window opens as the event loop starts: the main window follows once that window's first frame is painted,
// behind it and without taking its focus. Shown first, the main window with its quiz screen kept the window
// manager and the painting busy while the selection waited.
void showBehindFirstDialog(QWidget* frame)
{
    QMetaObject::invokeMethod(
        frame,
        [frame] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) {
                frame->show();
                return;
            }
            // Behind the dialog, the main window leaves it the focus; after it, it takes the focus itself.
            new AfterFirstFrame(dialog, [frame = QPointer<QWidget>(frame)](bool dialogShows) {
                if (frame) {
                    frame->setAttribute(Qt::WA_ShowWithoutActivating, dialogShows);
                    frame->show();
                    frame->setAttribute(Qt::WA_ShowWithoutActivating, false);
                }
            });
        },
        Qt::QueuedConnection);
}

} // namespace

Application::Application(std::string programDirectory, std::string programName)
    : m_programDirectory(std::move(programDirectory)),
      m_folder(m_programDirectory),
      m_programName(std::move(programName))
{
}

Application::~Application() = default;

bool Application::initInstance()
{
    m_instance.emplace(toAsciiUpper(m_programName));
    if (!m_instance->held()) {
        m_instance.reset();
        MessageBox::information(nullptr, QStringLiteral("既に起動しています。"));
        return false;
    }
    m_settings.load(m_folder.settingsFile());
    const std::string data = m_folder.dataDirectory();
    if (!makeDataDirectory(data.substr(0, data.size() - 1))) {
        return false;
    }
    m_dataDirectory = data;
    Random::seed(static_cast<std::uint32_t>(std::time(nullptr)));
    m_mainFrame =
        std::make_unique<MainFrame>(m_settings, m_dataDirectory, native(m_programDirectory), native(m_programName));
    showBehindFirstDialog(m_mainFrame.get());
    return true;
}

// DATA may be a link to a folder, as a library kept on a synced or shared disk is.
bool Application::makeDataDirectory(const std::string& path)
{
    const auto target = Directory::target(path);
    if (target && target->kind == Directory::Kind::Directory) {
        return true;
    }
    if (Directory::status(path)) {
        MessageBox::error(nullptr,
                          QStringLiteral("問題用ディレクトリと同名のファイルがあります。\n『%1』\nを削除して下さい。")
                              .arg(native(path)));
        return false;
    }
    try {
        Directory::make(path);
    } catch (const File::Failure&) {
        MessageBox::error(
            nullptr,
            QStringLiteral("問題用ディレクトリが作成できません。\n『%1』\nを確認して下さい。").arg(native(path)));
        return false;
    }
    return true;
}

int Application::exitInstance()
{
    m_mainFrame.reset();
    if (m_instance) {
        m_instance->release();
        m_settings.save(m_folder.settingsFile());
    }
    return 0;
}

std::string Application::runningProgramName()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminator and cuts a long path silently, so a completely filled buffer
    // counts as failure.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) {
        return "sumire";
    }
    std::string name(path, static_cast<std::size_t>(length));
    name.erase(0, name.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // Only the last extension goes: quiz.v2.bin becomes quiz.v2, while a name such as .quiz stays
    // whole.
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

} // namespace sumire
