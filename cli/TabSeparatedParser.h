#pragma once

#include "cli/ImportedQuestion.h"

#include <string>
#include <string_view>
#include <vector>

namespace sumire::cli {

// A list of questions kept in a spreadsheet: one question a line, its question text and its answer text
// separated by one tab. Blank lines are skipped.
class TabSeparatedParser {
public:
    // `text` is the file's text as ImportText gives it; `name` names the file in messages. Raises a
    // ToolError naming the first line that is not a question and an answer.
    static std::vector<ImportedQuestion> parse(std::string_view text, const std::string& name);
};

} // namespace sumire::cli
