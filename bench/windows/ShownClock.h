#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

// Whether `widget` is on the screen: shown, and its window exposed by the display (after the window manager
// has framed and mapped it).
inline bool inFirstFrame(const QWidget* widget)
{
    const QWindow* window = widget->window()->windowHandle();
    return widget->isVisible() && window != nullptr && window->isExposed() && !widget->visibleRegion().isEmpty();
}

// Takes the wall clock at the first paint for which `shown` holds (the first frame of what it waits for), then
// prints it in nanoseconds with the resident memory in KiB, and ends the process. The clock is taken as the
// frame is painted, not when a timer next looks: the program may paint its other windows before that. The
// script that started the process took the clock just before it.
inline void reportWhenShown(std::function<bool()> shown)
{
    class FirstFrame : public QObject {
    public:
        explicit FirstFrame(std::function<bool()> shown) : QObject(qApp), m_shown(std::move(shown)) {}

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && m_painted.tv_sec == 0 && m_shown()) {
                clock_gettime(CLOCK_REALTIME, &m_painted);
                QTimer::singleShot(0, qApp, [this] { report(); });
            }
            return false;
        }

    private:
        void report() const
        {
            long residentKiB = 0;
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);) {
                if (line.rfind("VmRSS:", 0) == 0) {
                    residentKiB = std::stol(line.substr(6));
                }
            }
            std::printf("%lld %ld\n", static_cast<long long>(m_painted.tv_sec) * 1000000000LL + m_painted.tv_nsec,
                        residentKiB);
            std::fflush(stdout);
            std::_Exit(0);
        }

        std::function<bool()> m_shown;
        timespec m_painted{};
    };
    qApp->installEventFilter(new FirstFrame(std::move(shown)));
}
