#pragma once

#include <string>

namespace sumire::cli {

// The one line a command prints on standard output when it has done its work ("50 問を追加しました。"),
// unless the user asked for quiet with --quiet.
class Report {
public:
    static void setQuiet(bool quiet);
    static bool quiet();
    static void done(const std::string& line);
};

} // namespace sumire::cli
