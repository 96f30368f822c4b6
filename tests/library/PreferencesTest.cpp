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
    EXPECT_EQ(test::filesIn(dir.path()), std::vector<std::string>{Preferences::kFileName});
    EXPECT_FALSE(Preferences(dir.file("missing/") + Preferences::kFileName).save());
}

TEST(PreferencesTest, WhatItCannotReadLeavesTheDefault)
{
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
        preferences.setDirection(QuizDirection::Reverse);
        preferences.load();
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
    preferences.setNewPerDay(0);
    ASSERT_TRUE(preferences.save());
    Preferences loaded(path);
    loaded.load();
    EXPECT_EQ(loaded.retention(), 85);
    EXPECT_EQ(loaded.newPerDay(), 0);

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
        loaded.load();
        EXPECT_EQ(loaded.retention(), file.retention) << file.text;
        EXPECT_EQ(loaded.newPerDay(), file.newPerDay) << file.text;
    }
}

} // namespace
