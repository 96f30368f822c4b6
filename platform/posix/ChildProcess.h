#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace sumire {

// Another program run to its end: started straight from its path with an argument list, never through a
// shell, so that nothing in the arguments is read as a command. Its standard input, output and error are
// /dev/null.
class ChildProcess {
public:
    // Runs `program` with `arguments` (without the program's own name) and waits at most `limit` for it.
    // Its exit status; nothing when it could not be started, ended by a signal, or took longer and was
    // stopped.
    static std::optional<int> run(const std::string& program, const std::vector<std::string>& arguments,
                                  std::chrono::milliseconds limit);
};

} // namespace sumire
