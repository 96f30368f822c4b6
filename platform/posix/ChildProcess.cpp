/*
 * Starts a program with posix_spawn and polls until it ends or its time is up. run() builds the
 * argument list, SpawnActions points the three standard streams at /dev/null, and reaped()
 * collects the exit status. Once started, a child that overruns is killed and waited for before
 * run() returns.
 */
#include "platform/posix/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace sumire {

namespace {

// Owns the list of file actions from init to destroy; not copyable, since two owners would destroy
// it twice.
class SpawnActions {
public:
    SpawnActions()
    {
        ::posix_spawn_file_actions_init(&m_actions);
        for (const int fd : {0, 1, 2}) {
            ::posix_spawn_file_actions_addopen(&m_actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        }
    }
    ~SpawnActions() { ::posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    const posix_spawn_file_actions_t* get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

// Nothing means no status was collected: with WNOHANG a child still running makes waitpid return
// 0, which is not its pid. A wait interrupted by a signal is tried again.
std::optional<int> reaped(pid_t pid, int options)
{
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, options);
    } while (result < 0 && errno == EINTR);
    if (result != pid) {
        return std::nullopt;
    }
    return status;
}

} // namespace

std::optional<int> ChildProcess::run(const std::string& program, const std::vector<std::string>& arguments,
                                     std::chrono::milliseconds limit)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // posix_spawn finds the end of the list by this null. The pointers borrow from `program` and
    // `arguments`, which outlive the call.
    argv.push_back(nullptr);
    const SpawnActions actions;
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), actions.get(), nullptr, argv.data(), environ) != 0) {
        return std::nullopt;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::optional<int> status;
    // The status is asked for before the clock, so even a limit of 0 gives the child one check.
    while (!(status = reaped(pid, WNOHANG))) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            // Blocks until the killed child is gone; without this wait it would remain as a
            // zombie.
            reaped(pid, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!WIFEXITED(*status)) {
        return std::nullopt;
    }
    return WEXITSTATUS(*status);
}

} // namespace sumire
