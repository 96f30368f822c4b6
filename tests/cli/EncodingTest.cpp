/*
 * Imports short files into an empty book with the encoding left to detection, and checks that each
 * refusal starts with the path and, where one line is to blame, its number.
 */
#include "book/EditBook.h"
#include "cli/ImportText.h"
#include "cli/ToolError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace sumire::cli {
namespace {

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ToolError& error) {
        return error.told();
    }
    // No expected message starts like this, so an import that succeeds fails the test.
    return "(no error)";
}

TEST(ImportTextTest, NamesTheLineOfWhatCannotBeRead)
{
    const sumire::test::TempDir dir;
    for (const char* extension : {"IDX", "Q_A", "FIG", "SND", "ETC"}) {
        sumire::test::writeFile(dir.file(std::string("B.") + extension), "");
    }
    EditBook book{NoticeSink::unheard()};
    book.open(dir.file("B.IDX"));
    const std::string path = dir.file("words.tsv");
    const std::pair<std::string, std::string> cases[] = {
        {"a\tb\nc\td\n𠮷\te\n", path + ": 取り込めない行があるため"},
        {"a\tb\n\x82\xE8\t\xFF\n", path + ":2: UTF-8、cp932 (Shift_JIS)、EUC-JP のどれとしても読めない"},
        {"a\tb\n\xA4\xA4\t\xA4\xCC\n", path + " は cp932、EUC-JP のどれとしても読めるため"},
        {std::string("a\tb\r\n\r\nc\t\0", 10), path + ":3: NUL"},
    };
    for (const auto& [bytes, expected] : cases) {
        sumire::test::writeFile(path, bytes);
        const std::string message = errorOf([&] { ImportText().run(book, path, TextDecoder::Encoding::Detect); });
        EXPECT_TRUE(message.starts_with(expected)) << message;
    }
}

} // namespace
} // namespace sumire::cli
