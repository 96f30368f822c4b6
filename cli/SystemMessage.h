#pragma once

#include <string>

namespace sumire::cli {

// The tool's messages about files the system refused to open, read or write, in the core's words
// (SystemReason).
class SystemMessage {
public:
    // "ファイルがありません" and so on, for the errno value `error`; `writing` picks the permission wording.
    static std::string reason(int error, bool writing = false);
    // "読み込めません (reason)。"
    static std::string reading(int error);
    // "書き込めません (reason)。"
    static std::string writing(int error);
};

} // namespace sumire::cli
