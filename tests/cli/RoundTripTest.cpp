/*
 * Takes a book through export, import into a new book and a second export, and compares the two
 * sets of files. The first book mixes texts, pictures, sounds and addresses with rows imported
 * from a word list, so that each kind of content makes the trip. Both books are then read back
 * through check, list and show, which would reveal a loss that the two exports have in common.
 */
#include "BookFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace sumire::cli::test {
namespace {

using sumire::test::readFile;

std::set<std::string> filesIn(const std::string& directory)
{
    // A set of bare names, so neither the folder nor the order in which it is read affects the
    // comparison.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(RoundTripTest, ABookExportedImportedAndExportedAgainGivesTheSameFiles)
{
    BookFixture fixture;
    const std::string first = fixture.newBook("FIRST");
    const std::string picture = fixture.writeBmp("picture.bmp", 48, 32);
    const std::string other = fixture.writeBmp("other.bmp", 21, 30);
    const std::string sound = fixture.writeWav("sound.wav", 800);
    // The spaces around the question's address are meant to be dropped: show gives it without them
    // below. The blank line inside the text has to survive.
    EXPECT_EQ(fixture.ok({"add", first, "--question", "りんご～\n\n三行目", "--answer", "apple", "--question-image",
                          picture, "--answer-sound", sound, "--question-url", " http://example.com/a ", "--answer-url",
                          "https://example.com/b"}),
              "1\n");
    // A question without text, carried by its sound alone, and an answer whose first line is in
    // brackets and must come back as ordinary text.
    EXPECT_EQ(fixture.ok({"add", first, "--question", "", "--answer", "[答え]\n\nだけ", "--answer-image", other,
                          "--question-sound", sound}),
              "2\n");
    // A mark at the start and an empty line between the rows; neither becomes a question, so the
    // book ends with four.
    sumire::test::writeFile(fixture.path("words.tsv"), "\xEF\xBB\xBF犬\tdog\r\n\r\n猫\tcat\r\n");
    fixture.ok({"import", first, fixture.path("words.tsv")});

    // Two folders let both exports use the name OUT.TXT, from which the side files take theirs, so
    // the files can be compared name by name.
    std::filesystem::create_directory(fixture.path("one"));
    std::filesystem::create_directory(fixture.path("two"));
    fixture.ok({"export", first, fixture.path("one/OUT.TXT")});
    const std::string second = fixture.newBook("SECOND");
    fixture.ok({"import", second, fixture.path("one/OUT.TXT")});
    fixture.ok({"export", second, fixture.path("two/OUT.TXT")});

    // The digit is the question's number, and Q or A its side. Questions 3 and 4 have text alone
    // and add no files.
    const std::set<std::string> expected = {"OUT.TXT", "OUT1Q.JPG", "OUT1A.WAV", "OUT2Q.WAV", "OUT2A.JPG"};
    EXPECT_EQ(filesIn(fixture.path("one")), expected);
    EXPECT_EQ(filesIn(fixture.path("two")), expected);
    for (const char* name : {"OUT.TXT", "OUT1A.WAV", "OUT2Q.WAV"}) {
        EXPECT_EQ(readFile(fixture.path("one/") + name), readFile(fixture.path("two/") + name)) << name;
    }
    for (const char* name : {"OUT1Q.JPG", "OUT2A.JPG"}) {
        // Pictures are compared with a tolerance, since JPEG is lossy and encoding again may shift
        // values slightly. The lower bound catches a negative result, which the upper one would
        // let through.
        const int difference = jpegDifference(fixture.path("one/") + name, fixture.path("two/") + name);
        EXPECT_GE(difference, 0) << name;
        EXPECT_LE(difference, 12) << name;
    }
    // The sound also has to equal the file first added, not merely be the same in both exports.
    EXPECT_EQ(readFile(fixture.path("one/OUT1A.WAV")), readFile(sound));

    for (const std::string& book : {first, second}) {
        EXPECT_EQ(fixture.ok({"check", book}), "誤りはありません (問題数 4)。\n");
        // The list shows a question on one line with a space for each line break, hence the two
        // spaces before 三行目.
        EXPECT_EQ(fixture.ok({"list", book}), kListHeader + "1\t0\t0\tりんご～  三行目\n"
                                                            "2\t0\t0\t（問題文なし）\n"
                                                            "3\t0\t0\t犬\n"
                                                            "4\t0\t0\t猫\n");
    }
    EXPECT_EQ(fixture.ok({"show", second, "1", "--json"}), R"({
  "number": 1,
  "rightCount": 0,
  "askedCount": 0,
  "question": {
    "text": "りんご～\n\n三行目",
    "image": {
      "width": 48,
      "height": 32
    },
    "sound": null,
    "url": "http://example.com/a"
  },
  "answer": {
    "text": "apple",
    "image": null,
    "sound": {
      "bytes": )" + std::to_string(readFile(sound).size()) + R"(
    },
    "url": "https://example.com/b"
  }
}
)");
    EXPECT_EQ(fixture.ok({"show", second, "2"}), "問題番号: 2\n正解数: 0\n出題数: 0\n\n"
                                                 "【問題】\n（問題文なし）\n音声: " +
                                                     std::to_string(readFile(sound).size()) +
                                                     " バイト\n"
                                                     "\n【答え】\n[答え]\n\nだけ\n画像: 21 x 30\n");
}

} // namespace
} // namespace sumire::cli::test
