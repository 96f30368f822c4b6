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
        return error.message;
    }
    return "(no error)";
}

TEST(ImportTextTest, NamesTheLineOfWhatCannotBeRead)
{
    const sumire::test::TempDir dir;
    const std::string path = dir.file("words.tsv");
    const std::pair<std::string, std::string> cases[] = {
        {"a\tb\nc\td\n𠮷\te\n", path + ": 取り込めない行が 1 行あるため"},
        {"a\tb\n\x82\xE8\t\xFF\n", path + ":2: UTF-8 でも cp932 (Shift_JIS) でもない"},
        {std::string("a\tb\r\n\r\nc\t\0", 10), path + ":3: NUL"},
    };
    for (const auto& [bytes, expected] : cases) {
        sumire::test::writeFile(path, bytes);
        const std::string message = errorOf([&] { ImportText::read(path, TextDecoder::Encoding::Detect, SIZE_MAX); });
        EXPECT_TRUE(message.starts_with(expected)) << message;
    }
}

} // namespace
} // namespace sumire::cli
