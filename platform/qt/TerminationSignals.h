#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace sumire {

// While it lives, SIGTERM, SIGINT and SIGHUP do not end the program on the spot: each runs `stop` on the user
// interface thread instead, so that the program can end as after its last window closed, with the counts of the
// open book written back into its index. When `stop` answers that it cannot stop the program now, the signal does
// what it did before. The signal itself only writes a byte into a pipe, which is all a signal handler may do.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<bool()> stop);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void received();

    // Puts back what each signal did before.
    void restore();

    std::function<bool()> m_stop;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace sumire
