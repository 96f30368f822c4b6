#pragma once

#include <QString>

#include <string>

namespace sumire {

// The file that a failure of the core names, with why the system refused it, as the windows show it.
class FileReason {
public:
    // "FILE (理由)", or the file alone when `reason`, an errno value, is 0.
    static QString of(const std::string& file, int reason, bool writing = false);
};

} // namespace sumire
