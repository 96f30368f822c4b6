/*
 * Checks how a text is cut into runs of Latin or Japanese script, comparing each split with the
 * expected runs in order.
 */
#include "speech/ScriptRuns.h"

#include <gtest/gtest.h>

namespace sumire {
namespace {

using Script = ScriptRuns::Script;
using SpokenRun = ScriptRuns::Run;

TEST(ScriptRunsTest, CutsAMixedTextIntoRunsOfOneScript)
{
    // Spaces and closing signs stay with the run before them, as in "apple " and "「apple」"; an
    // opening sign at the start waits for the first letter. The full-width "ＡＢＣ" comes back in
    // ASCII while half-width katakana stays as it is, so the joined runs need not equal the input.
    const struct {
        const char* text;
        std::vector<SpokenRun> runs;
    } cases[] = {
        {"apple", {{Script::Latin, "apple"}}},
        {"りんご", {{Script::Japanese, "りんご"}}},
        {"apple りんご", {{Script::Latin, "apple "}, {Script::Japanese, "りんご"}}},
        {"「apple」はりんごです。", {{Script::Latin, "「apple」"}, {Script::Japanese, "はりんごです。"}}},
        {"東京 Tower と京都", {{Script::Japanese, "東京 "}, {Script::Latin, "Tower "}, {Script::Japanese, "と京都"}}},
        // Digits and signs before any letter go with the run that follows.
        {"3匹の猫", {{Script::Japanese, "3匹の猫"}}},
        {"(1) run", {{Script::Latin, "(1) run"}}},
        {"Apollo 11号", {{Script::Latin, "Apollo 11"}, {Script::Japanese, "号"}}},
        // Full-width Latin is Latin; half-width katakana and the long-vowel mark are Japanese.
        {"ＡＢＣ", {{Script::Latin, "ABC"}}},
        {"ｶﾀｶﾅ ラーメン", {{Script::Japanese, "ｶﾀｶﾅ ラーメン"}}},
        {"café", {{Script::Latin, "café"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScriptRuns::split(c.text), c.runs) << c.text;
    }
}

TEST(ScriptRunsTest, ATextOfNothingButSignsHasNoRuns)
{
    // Digits and signs have no script of their own, so without a letter there is no run to join.
    // The last text is not valid UTF-8 and must also give nothing.
    for (const char* text : {"", "   ", "!?.,;", "、。「」・", "12345", "\r\n\t", "\xFF\xFE"}) {
        EXPECT_TRUE(ScriptRuns::split(text).empty()) << text;
    }
}

} // namespace
} // namespace sumire
