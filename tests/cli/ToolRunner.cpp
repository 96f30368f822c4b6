/*
 * Runs the built tool in a child process whose standard input, output and error are files in a
 * temporary folder, and reads the results once the child has ended. With files in place of pipes,
 * neither side can block on a full pipe, however much is written.
 */
#include "ToolRunner.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace sumire::cli::test {

namespace {

constexpr uid_t kNobody = 65534;

void redirect(int fd, const std::string& path, int flags)
{
    const int opened = ::open(path.c_str(), flags, 0600);
    if (opened < 0 || ::dup2(opened, fd) < 0) {
        // Called in the child after fork: _exit skips the exit handlers and buffered output
        // inherited from the test program.
        _exit(126);
    }
    ::close(opened);
}

} // namespace

ToolResult runTool(const std::vector<std::string>& args, const ToolRun& run)
{
    sumire::test::TempDir outputs;
    const std::string inPath = outputs.file("in");
    const std::string outPath = outputs.file("out");
    const std::string errPath = outputs.file("err");
    sumire::test::writeFile(inPath, run.input);

    std::vector<std::string> all = {SUMIRE_BOOK_TOOL};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must not change before execv.
    std::vector<char*> argv;
    for (std::string& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        throw std::runtime_error("cannot start " + all[0]);
    }
    if (pid == 0) {
        redirect(0, inPath, O_RDONLY);
        redirect(1, outPath, O_WRONLY | O_CREAT | O_TRUNC);
        redirect(2, errPath, O_WRONLY | O_CREAT | O_TRUNC);
        // The group goes first: once the user is no longer root, setgid would be refused. The
        // files are already open by then.
        if (run.asOrdinaryUser && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);

    ToolResult result;
    // Death by signal 11 gives 139, as a shell reports it.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto out = sumire::test::readFile(outPath);
    const auto err = sumire::test::readFile(errPath);
    result.out.assign(out.begin(), out.end());
    result.err.assign(err.begin(), err.end());
    return result;
}

} // namespace sumire::cli::test
