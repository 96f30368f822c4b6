/*
 * Runs speak on a small book and checks which sides gain a sound. Sizes are read back through show
 * --json: a side has been spoken when its sound is no longer null, and a recording was kept when
 * its byte count is unchanged. The runs in the first test build on each other, so their order
 * matters.
 */
#include "BookFixture.h"

#include <gtest/gtest.h>

namespace sumire::cli::test {
namespace {

// The size of the sound of side `side` ("question" or "answer") of question `number` as show --json gives it,
// or "null".
std::string soundOf(const BookFixture& fixture, const std::string& book, int number, const std::string& side)
{
    const std::string json = fixture.ok({"show", book, std::to_string(number), "--json"});
    // The searches are chained: first the side's key, then the first "sound" after it. The 9 skips
    // that key with its quotes, colon and space, so the position is where the value starts.
    const std::size_t sound = json.find("\"sound\": ", json.find("\"" + side + "\"")) + 9;
    if (json.compare(sound, 4, "null") == 0) {
        return "null";
    }
    const std::size_t bytes = json.find("\"bytes\": ", sound) + 9;
    return json.substr(bytes, json.find_first_not_of("0123456789", bytes) - bytes);
}

TEST(SpeakTest, StoresSpeechForTheSidesWithoutARecording)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "apple", "--answer", "りんご"});
    fixture.ok({"add", book, "--question", "cat", "--answer", "猫", "--answer-sound", fixture.writeWav("n.wav", 50)});
    fixture.ok({"add", book, "--question", "!?", "--answer", "dog"});

    const ToolResult first = runTool({"speak", book, "--side", "question"});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "2 面に読み上げの音声を付けました。\n");
    EXPECT_NE(first.err.find("1 面は読み上げる文字がない"), std::string::npos);
    EXPECT_NE(soundOf(fixture, book, 1, "question"), "null");
    EXPECT_EQ(soundOf(fixture, book, 1, "answer"), "null");

    // Without --side both sides are done. The answers of 1 and 3 are left; the answer of 2 has its
    // recording, and "!?" still holds nothing to read.
    EXPECT_EQ(fixture.ok({"speak", book}), "2 面に読み上げの音声を付けました。\n");
    const std::string recorded = soundOf(fixture, book, 2, "answer");
    // 94 is the 50 given to writeWav plus the 44 bytes of a plain WAV header.
    EXPECT_EQ(recorded, "94") << "the recording stays";
    EXPECT_EQ(fixture.ok({"speak", book, "--side", "answer", "--all"}), "3 面に読み上げの音声を付けました。\n");
    EXPECT_NE(soundOf(fixture, book, 2, "answer"), recorded);
}

TEST(SpeakTest, AWrongSideChangesNothing)
{
    BookFixture fixture;
    const std::string book = fixture.newBook("B");
    fixture.ok({"add", book, "--question", "apple", "--answer", "りんご"});
    const auto before = fixture.bookFiles(book);
    const ToolResult result = runTool({"speak", book, "--side", "front"});
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("--side には question、answer、both"), std::string::npos);
    EXPECT_EQ(fixture.bookFiles(book), before);
}

} // namespace
} // namespace sumire::cli::test
