#pragma once

#include <string>

namespace sumire {

// Why the system refused to open, read or write a file, in our own Japanese words ("ファイルがありません",
// "他のプログラムが使用中です" and so on): never the C library's English text. For the tool's messages and the
// windows' alike.
class SystemReason {
public:
    // The words for the errno value `error`; `writing` picks the wording of a missing permission.
    static std::string of(int error, bool writing = false);
};

} // namespace sumire
