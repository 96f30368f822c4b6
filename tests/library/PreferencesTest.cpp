/*
 * Writes preferences to a real file in a scratch directory and reads them back, usually with a
 * second object so that the values can only come from disk. Other tests write the text by hand to
 * fix how "key=value" lines are parsed. Unusable input raises no error: the setting concerned
 * takes its default, and numbers just out of range are brought to the nearest limit.
 */
#include "library/Preferences.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace sumire;
using sumire::test::TempDir;

namespace {

TEST(PreferencesTest, TheDirectionSurvivesASaveAndTheFileIsReplacedWhole)
{
    TempDir dir;
    const std::string path = dir.file(Preferences::kFileName);
    Preferences preferences(path);
    preferences.setDirection(QuizDirection::Reverse);
    ASSERT_TRUE(preferences.save());
    Preferences loaded(path);
    loaded.load();
    EXPECT_EQ(loaded.direction(), QuizDirection::Reverse);
    // Only the finished file may remain, with no temporary one beside it.
    EXPECT_EQ(test::filesIn(dir.path()), std::vector<std::string>{Preferences::kFileName});
    // A folder that does not exist makes save return false; it neither throws nor reports success.
    EXPECT_FALSE(Preferences(dir.file("missing/") + Preferences::kFileName).save());
}

TEST(PreferencesTest, WhatItCannotReadLeavesTheDefault)
{
    // Spaces and a carriage return around key and value are dropped, and unknown keys are passed
    // over. The last row would read as Reverse once trimmed, so it is the length of the file that
    // makes it fall back.
    const std::pair<std::string, QuizDirection> files[] = {
        {"direction=reverse\n", QuizDirection::Reverse},
        {"  direction = reverse \r\nother=1\n", QuizDirection::Reverse},
        {"direction=backwards\n", QuizDirection::Forward},
        {"direction\n", QuizDirection::Forward},
        {std::string("\0\xff\xfe", 3), QuizDirection::Forward},
        {"direction=reverse" + std::string(70000, ' '), QuizDirection::Forward},
    };
    TempDir dir;
    const std::string path = dir.file(Preferences::kFileName);
    for (const auto& [text, direction] : files) {
        test::writeFile(path, text);
        Preferences preferences(path);
        // Set to the opposite of the default first, so that Forward after loading shows that load
        // resets it and does not merely leave it alone.
        preferences.setDirection(QuizDirection::Reverse);
        preferences.load();
        // Cut to 40 bytes so that a failure in the longest row does not print 70000 spaces.
        EXPECT_EQ(preferences.direction(), direction) << text.substr(0, 40);
    }
    Preferences absent(dir.file("none"));
    absent.load();
    EXPECT_EQ(absent.direction(), QuizDirection::Forward);
}

TEST(PreferencesTest, TheReviewSettingsSurviveASaveAndStayInTheirRanges)
{
    TempDir dir;
    const std::string path = dir.file(Preferences::kFileName);
    Preferences preferences(path);
    EXPECT_EQ(preferences.retention(), 90);
    EXPECT_EQ(preferences.newPerDay(), 20);
    preferences.setRetention(85);
    // Zero is a valid choice and must come back as 0, not as the default of 20.
    preferences.setNewPerDay(0);
    ASSERT_TRUE(preferences.save());
    Preferences loaded(path);
    loaded.load();
    EXPECT_EQ(loaded.retention(), 85);
    EXPECT_EQ(loaded.newPerDay(), 0);

    // Whole numbers are clamped: 50 rises to 70, 99 falls to 97, 100000 to 9999. Text that does
    // not parse, such as "8x", a negative, nothing at all or a number with too many digits, gives
    // the default instead, so -3 becomes 20 and not 0.
    const struct {
        const char* text;
        int retention;
        int newPerDay;
    } files[] = {
        {"retention=50\nnewPerDay=100000\n", 70, 9999},
        {"retention=99\n", 97, 20},
        {"retention=8x\nnewPerDay=-3\n", 90, 20},
        {"retention=\nnewPerDay=99999999999999\n", 90, 20},
    };
    for (const auto& file : files) {
        test::writeFile(path, file.text);
        // The same object loads each file in turn. The second has no newPerDay line and must give
        // 20, not the 9999 left by the first.
        loaded.load();
        EXPECT_EQ(loaded.retention(), file.retention) << file.text;
        EXPECT_EQ(loaded.newPerDay(), file.newPerDay) << file.text;
    }
}

TEST(PreferencesTest, PlacesFoldersAndTheLastBookSurviveASave)
{
    TempDir dir;
    const std::string path = dir.file(Preferences::kFileName);
    Preferences preferences(path);
    // A negative position is kept, but the last two numbers, the size, must be above zero.
    preferences.setPlace("main", {-20, 30, 800, 600});
    preferences.setPlace("editor", {0, 0, 0, 10}); // no size: not kept
    preferences.setFolder("画像データ読み込み", "/home/先生/絵");
    preferences.setFolder("音声データ読み込み", "/two\nlines"); // would break the file: not kept
    preferences.setLastBook("英単語/果物.IDX");
    ASSERT_TRUE(preferences.save());
    Preferences loaded(path);
    loaded.load();
    EXPECT_EQ(loaded.place("main"), (Preferences::Place{-20, 30, 800, 600}));
    EXPECT_EQ(loaded.place("editor"), std::nullopt);
    EXPECT_EQ(loaded.folder("画像データ読み込み"), "/home/先生/絵");
    // A folder that was not kept reads as an empty string, whereas a place reads as nullopt.
    EXPECT_EQ(loaded.folder("音声データ読み込み"), "");
    EXPECT_EQ(loaded.lastBook(), "英単語/果物.IDX");
}

// A quiz on the book already kept as the last one writes nothing: the file stays as it was, byte for byte.
TEST(PreferencesTest, TheLastBookIsSavedOnlyWhenItChanges)
{
    TempDir dir;
    const std::string path = dir.file(Preferences::kFileName);
    const std::string kept = "lastBook=英単語/果物.IDX\n";
    test::writeFile(path, kept);
    Preferences preferences(path);
    // Without loading first, the object would not know the kept book and would take the same one
    // for a change.
    preferences.load();
    // True although nothing is written: the result says that the file is right, not that it was
    // touched.
    EXPECT_TRUE(preferences.saveLastBook("英単語/果物.IDX"));
    EXPECT_EQ(test::readText(path), kept);
    EXPECT_TRUE(preferences.saveLastBook("英単語/野菜.IDX"));
    Preferences loaded(path);
    loaded.load();
    EXPECT_EQ(loaded.lastBook(), "英単語/野菜.IDX");
}

TEST(PreferencesTest, APlaceItCannotTakeIsForgotten)
{
    TempDir dir;
    const std::string path = dir.file(Preferences::kFileName);
    // Each value breaks one rule: too few or too many numbers, letters, a size that is negative or
    // zero, an overflow, a space inside the list, an empty first field.
    for (const std::string value :
         {"1,2,3", "1,2,3,4,5", "a,b,c,d", "1,2,-3,4", "1,2,3,0", "1,2,3,99999999999", "1, 2,3,4", ",1,2,3"}) {
        test::writeFile(path, "place.main=" + value + "\n");
        Preferences preferences(path);
        preferences.load();
        EXPECT_EQ(preferences.place("main"), std::nullopt) << value;
    }
    // Spaces around the whole value are allowed, unlike those between its numbers. The part after
    // "place." keeps the two windows apart.
    test::writeFile(path, "place.main = 5,6,7,8 \r\nplace.other=1,1,1,1\n");
    Preferences preferences(path);
    preferences.load();
    EXPECT_EQ(preferences.place("main"), (Preferences::Place{5, 6, 7, 8}));
    EXPECT_EQ(preferences.place("other"), (Preferences::Place{1, 1, 1, 1}));
}

} // namespace
