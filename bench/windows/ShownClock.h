#pragma once

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>

// Waits until `shown` holds, then prints the wall clock in nanoseconds and the resident memory in KiB, and
// ends the event loop. The script that started the process took the clock just before it.
inline void reportWhenShown(std::function<bool()> shown)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, shown = std::move(shown)] {
        if (!shown()) {
            return;
        }
        timer->stop();
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        long residentKiB = 0;
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0) {
                residentKiB = std::stol(line.substr(6));
            }
        }
        std::printf("%lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, residentKiB);
        std::fflush(stdout);
        std::_Exit(0);
    });
    timer->start();
}
