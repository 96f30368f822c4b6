#pragma once

#include <string>

namespace sumire::cli {

// What the tool says: the one line a command prints on standard output when it has done its work
// ("50 問を追加しました。"), unless the user asked for quiet with --quiet; and its errors and warnings on
// standard error, which --quiet leaves alone.
class Report {
public:
    static void setQuiet(bool quiet);
    static bool quiet();
    static void done(const std::string& line);
    // "sumire-book: message" on standard error.
    static void error(const std::string& message) noexcept;
    // "sumire-book: 警告: message" on standard error; the work goes on.
    static void warning(const std::string& message) noexcept;
};

} // namespace sumire::cli
