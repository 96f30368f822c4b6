/*
 * Cuts the text at CR LF and each line at its one tab, throwing at the first line with no tab or
 * several.
 */
#include "cli/TabSeparatedParser.h"

#include "cli/ToolError.h"

namespace sumire::cli {

std::vector<ImportedQuestion> TabSeparatedParser::parse(std::string_view text, const std::string& name)
{
    std::vector<ImportedQuestion> questions;
    // Blank lines are counted too, since continue still runs ++line: a question, a blank line and
    // a question get the numbers 1 and 3.
    for (std::size_t line = 1; !text.empty(); ++line) {
        const std::size_t end = text.find("\r\n");
        const std::string_view content = text.substr(0, end);
        // Without a final CR LF the last line is all that remains.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
        if (content.empty()) {
            continue;
        }
        const std::size_t tab = content.find('\t');
        if (tab == std::string_view::npos) {
            throw ToolError::atLine(name, line, "タブがありません。問題文と答えをタブで区切ってください。");
        }
        if (content.find('\t', tab + 1) != std::string_view::npos) {
            throw ToolError::atLine(name, line,
                                    "タブが2つ以上あります。1行には問題文と答えの2列だけを書いてください。");
        }
        ImportedQuestion question;
        question.question.text = content.substr(0, tab);
        question.answer.text = content.substr(tab + 1);
        question.line = line;
        questions.push_back(std::move(question));
    }
    return questions;
}

} // namespace sumire::cli
