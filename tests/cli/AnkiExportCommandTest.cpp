/*
 * Builds a book of two questions through the tool, exports it as an Anki deck and compares the
 * printed summary. A second export, into a folder that was not created, has to end with status 1
 * and name that folder.
 */
#include "BookFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace sumire::cli::test;

namespace {

TEST(AnkiExportCommandTest, WritesTheDeckAndSaysWhatItHolds)
{
    BookFixture tool;
    const std::string home = tool.path("home");
    std::filesystem::create_directories(home + "/DATA");
    const std::string book = home + "/DATA/基本.IDX";
    tool.ok({"new", book});
    tool.ok({"add", book, "--question", "犬", "--answer", "dog", "--question-image", tool.writeBmp("a.bmp", 8, 8),
             "--answer-sound", tool.writeWav("a.wav", 100)});
    tool.ok({"add", book, "--question", "猫", "--answer", "cat"});
    const std::string out = tool.path("基本.apkg");
    // Only the first question carries files, so two questions and two cards go with one picture
    // and one sound.
    EXPECT_EQ(tool.ok({"export-anki", book, out, "--home", home}),
              out + ": 2 問 (カード 2 枚、画像 1、音声 1、記録 0 件) を書き出しました。\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(out));

    const ToolResult missing = runTool({"export-anki", book, tool.path("none/x.apkg"), "--home", home});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("出力先のフォルダがありません"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find(tool.path("none")), std::string::npos) << missing.err;
}

} // namespace
