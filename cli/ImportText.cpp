/*
 * Runs the core's ImportFile and turns what it finds into the tool's warnings and errors. read()
 * parses the file first, then prints the warnings, then raises for too many questions or for
 * refused rows, so a returned result is ready to be handed to add(). Both put the same file name,
 * and a line number where there is one, in front of ImportFile's faults.
 */
#include "cli/ImportText.h"

#include "book/Book.h"
#include "cli/ProgressLine.h"
#include "cli/Report.h"
#include "cli/SystemMessage.h"
#include "cli/ToolError.h"
#include "content/Cp932.h"
#include "content/Supple.h"
#include "content/UrlRule.h"

namespace sumire::cli {

namespace {

// "「𠮷」(U+20BB7) は問題集の文字コード (cp932) で表せない文字です。" for a character, the message otherwise.
template <typename Fault> std::string reasonOf(const Fault& fault)
{
    // Without a character the message is a whole sentence; otherwise it continues after the
    // character's name.
    if (fault.character.empty()) {
        return fault.message;
    }
    return Cp932::characterName(fault.character, fault.codePoint) + " は" + fault.message;
}

// "FILE:LINE: SIDE-FILE: reason", as a compiler names a fault.
ToolError failure(const std::string& name, const ImportFile::Error& error)
{
    std::string message = error.file.empty() ? "" : error.file + ": ";
    // A nonzero reason is a system error and is put in words by SystemMessage; 0 means that the
    // fault lies in the content.
    message += error.reason != 0 ? SystemMessage::reading(error.reason) : reasonOf(error);
    return error.line == 0 ? ToolError{name + ": " + message} : ToolError::atLine(name, error.line, message);
}

std::string linesOf(const FirstFew<std::size_t>& lines)
{
    std::string text;
    for (const std::size_t line : lines.items()) {
        text += (text.empty() ? "" : "、") + std::to_string(line);
    }
    text += " 行目";
    if (lines.rest() > 0) {
        text += " ほか " + std::to_string(lines.rest()) + " 行";
    }
    return text;
}

void warnOfUrl(const ImportedSide& side)
{
    Supple supple;
    supple.Set(side.url.c_str());
    // Only a URL that is present and that the rule would not open is told; the question is
    // imported all the same.
    if (supple.HasUrl() && !UrlRule::opens(supple.url())) {
        Report::warning("URL「" + Cp932::toUtf8(supple.url()) +
                        "」は http でも https でもないため、すみれ舎では開けません。保存はします。");
    }
}

} // namespace

std::string ImportText::nameOf(const std::string& path)
{
    return path == ImportFile::kStandardInput ? "標準入力" : path;
}

ImportFile::Result ImportText::read(const std::string& path, TextDecoder::Encoding encoding, std::size_t capacity)
{
    const std::string name = nameOf(path);
    ImportFile::Result result;
    try {
        result = ImportFile::read(path, encoding, capacity);
    } catch (const ImportFile::Error& error) {
        throw failure(name, error);
    }
    // Warnings come first because both checks below raise: a hint about the wrong encoding may be
    // what explains the refused rows.
    warn(result, name);
    if (result.overCapacity) {
        throw Book::Error(Book::BookFull);
    }
    reportRefusals(result, name);
    return result;
}

void ImportText::add(EditBook& book, const std::vector<ImportedQuestion>& questions, const std::string& path)
{
    ProgressLine progress("取り込み中", questions.size());
    try {
        ImportFile::add(book, questions, [&](std::size_t added) {
            progress.step(added);
            return true;
        });
    } catch (const ImportFile::Error& error) {
        throw failure(nameOf(path), error);
    }
}

void ImportText::reportRefusals(const ImportFile::Result& result, const std::string& name)
{
    if (result.refused.empty()) {
        return;
    }
    for (const WordList::Error& fault : result.refused.items()) {
        Report::error(name + ":" + std::to_string(fault.line) + ": " + reasonOf(fault));
    }
    // With 25 rows refused and 20 of them kept, 20 lines are printed above and the summary tells 5
    // more and 25 in all.
    std::string summary = name + ": ";
    if (result.refused.rest() > 0) {
        summary += "ほか " + std::to_string(result.refused.rest()) + " 行。";
    }
    throw ToolError{summary + "取り込めない行が " + std::to_string(result.refused.count()) +
                    " 行あるため、何も取り込んでいません。"};
}

void ImportText::warn(const ImportFile::Result& result, const std::string& name)
{
    if (result.maybeEucJp) {
        Report::warning(name + " は cp932 (Shift_JIS) として読みましたが、半角カナや使われることの少ない"
                               "漢字ばかりで、EUC-JP かもしれません。EUC-JP なら --encoding euc-jp を"
                               "指定してください。");
    }
    if (!result.literalQuotes.empty()) {
        Report::warning(name + ": " + linesOf(result.literalQuotes) +
                        ": \" で始まる値に閉じる \" がないため、\" を文字として読みました。");
    }
    for (const ImportedQuestion& question : result.questions) {
        warnOfUrl(question.question);
        warnOfUrl(question.answer);
    }
}

} // namespace sumire::cli
