/*
 * Checks the steps that turn a card's template and fields into plain cp932 text, each one alone
 * and on strings only: rendering templates, cloze deletions and readings, stripping HTML, and
 * replacing characters cp932 lacks. Most tests compare short inputs with exact results. Others
 * feed very deep nesting, where the point is that the call returns and keeps text.
 */
#include "interop/CardTemplate.h"
#include "interop/ClozeText.h"
#include "interop/Cp932Fold.h"
#include "interop/Furigana.h"
#include "interop/HtmlText.h"

#include "content/Cp932.h"

#include <gtest/gtest.h>

namespace sumire {
namespace {

// `Empty` holds markup and a space but nothing to read, so sections must treat it as blank. The
// spaces in `Reading` mark where the base of a reading starts.
const CardTemplate::Fields kFields = {
    {"Front", "犬"},
    {"Back", "dog"},
    {"Empty", "<div><br></div>&nbsp;"},
    {"Reading", "日本 語[ご]を 話[はな]す"},
    {"Text", "{{c1::東京::首都}}は{{c2::日本}}にある"},
};

// `cloze` is the number the card asks, and 0 in the cases that use no cloze filter.
struct TemplateCase {
    const char* format;
    CardTemplate::Side side;
    int cloze;
    const char* html;
};

TEST(CardTemplateTest, RendersFieldsSectionsAndFilters)
{
    using Side = CardTemplate::Side;
    // Field names match whatever their case and surrounding spaces. An unknown field gives
    // nothing, while a tag that is never closed stays as written. `type:` is empty on the question
    // side, so that it doesn't give the answer away.
    const TemplateCase cases[] = {
        {"{{Front}}", Side::Question, 0, "犬"},
        {"{{ Front }}/{{front}}", Side::Question, 0, "犬/犬"},
        {"{{FrontSide}}<hr id=answer>{{Back}}", Side::Answer, 0, "<hr id=answer>dog"},
        {"{{#Back}}[{{Back}}]{{/Back}}{{^Back}}none{{/Back}}", Side::Question, 0, "[dog]"},
        {"{{#Empty}}shown{{/Empty}}{{^Empty}}blank{{/Empty}}", Side::Question, 0, "blank"},
        {"{{#Missing}}{{#Back}}x{{/Back}}{{/Missing}}y", Side::Question, 0, "y"},
        {"{{furigana:Reading}}", Side::Question, 0, "日本語[ご]を話[はな]す"},
        {"{{kana:Reading}}", Side::Question, 0, "日本ごをはなす"},
        {"{{kanji:Reading}}", Side::Question, 0, "日本語を話す"},
        {"{{text:Back}}{{hint:Front}}", Side::Question, 0, "dog犬"},
        {"{{tts en_US:Back}}", Side::Question, 0, ""},
        {"{{type:Back}}", Side::Question, 0, ""},
        {"{{type:Back}}", Side::Answer, 0, "dog"},
        {"{{cloze:Text}}", Side::Question, 1, "[首都]は日本にある"},
        {"{{cloze:Text}}", Side::Question, 2, "東京は[...]にある"},
        {"{{cloze:Text}}", Side::Answer, 2, "東京は日本にある"},
        {"{{Unknown}}|{{unclosed", Side::Question, 0, "|{{unclosed"},
    };
    for (const TemplateCase& c : cases) {
        EXPECT_EQ(CardTemplate::render(c.format, {kFields, c.side, c.cloze}), c.html) << c.format;
    }
}

// `Front` has text, so each open section is shown and the `x` inside them all must survive,
// however the depth is bounded.
TEST(CardTemplateTest, SectionsNestedWithoutEndStayBounded)
{
    std::string format;
    for (int i = 0; i < 100000; ++i) {
        format += "{{#Front}}";
    }
    format += "x";
    EXPECT_NE(CardTemplate::render(format, {kFields, CardTemplate::Side::Question, 0}).find('x'), std::string::npos);
}

TEST(ClozeTextTest, AsksOneNumberAndShowsTheRest)
{
    // Asking 2 hides only the inner deletion; asking 1, as in the next line, hides the outer one
    // with everything inside it.
    EXPECT_EQ(ClozeText::render("{{c1::a {{c2::b}} c}} d", 2, false), "a [...] c d");
    EXPECT_EQ(ClozeText::render("{{c1::a {{c2::b}} c}} d", 1, false), "[...] d");
    EXPECT_EQ(ClozeText::render("{{c1::a::h}} {{c1::b}}", 1, false), "[h] [...]");
    EXPECT_EQ(ClozeText::render("{{c1::a::h}} {{c2::b}}", 1, true), "a b");
    // The outer deletion has no end and stays literal, but the closed one inside it is still
    // asked.
    EXPECT_EQ(ClozeText::render("{{c1::open {{c2::b}}", 2, false), "{{c1::open [...]");
    EXPECT_TRUE(ClozeText::contains("x {{c3::y}}", 3));
    EXPECT_FALSE(ClozeText::contains("x {{c3::y", 3));
    std::string deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "{{c1::";
    }
    EXPECT_EQ(ClozeText::render(deep + "x", 1, false), deep + "x");
}

// Only brackets with a base text and a reading are replaced. `[x]` has no base before it, `a[]`
// has no reading, and a sound tag must stay whole for the later search for sounds.
TEST(FuriganaTest, KeepsSoundsAndTextWithoutReading)
{
    EXPECT_EQ(Furigana::render("<b>漢字[かんじ]</b> [sound:a.mp3] [x] a[]", Furigana::Form::Reading),
              "<b>かんじ</b> [sound:a.mp3] [x] a[]");
}

struct HtmlCase {
    const char* html;
    const char* text;
};

TEST(HtmlTextTest, MakesHtmlPlain)
{
    // No-break and em spaces fold into a plain space, but the ideographic space stays. Line breaks
    // in a row leave at most one blank line. The literals are split because a `c` or `d` right
    // after a hex escape would be read as part of it.
    const HtmlCase cases[] = {
        {"a<br>b<br/>c", "a\nb\nc"},
        {"<div>one</div><div>two</div>three", "one\ntwo\nthree"},
        {"&lt;tag&gt; &amp; &quot;x&quot; &#x263A;", "<tag> & \"x\" ☺"},
        {"<style>p{}</style><script>alert(1)</script>shown<img src=a.jpg>", "shown"},
        {"a&nbsp;&nbsp;b\xE2\x80\x83"
         "c\xE3\x80\x80"
         "d",
         "a b c\xE3\x80\x80"
         "d"},
        {"  spaced \n\t out  ", "spaced out"},
        {"<p>a</p><br><br><br><p>b</p>", "a\n\nb"},
        {"<ruby>漢字<rt>かんじ</rt></ruby>", "漢字[かんじ]"},
        {"<table><tr><td>a</td><td>b</td></tr></table>", "a b"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
        {"zero\xE2\x80\x8Bwidth", "zerowidth"},
    };
    for (const HtmlCase& c : cases) {
        EXPECT_EQ(HtmlText::plain(c.html), c.text) << c.html;
    }
}

// Only the text before the nesting is promised; whether `deep` survives is left open.
TEST(HtmlTextTest, NestingBeyondTheParsersBoundKeepsTheTextBefore)
{
    std::string html = "before";
    for (int i = 0; i < 100000; ++i) {
        html += "<div><b>";
    }
    html += "deep";
    const std::string text = HtmlText::plain(html);
    EXPECT_EQ(text.substr(0, 6), "before");
}

TEST(Cp932FoldTest, LatinLettersLoseTheirMarksOtherCharactersBecomeTheGeta)
{
    Cp932Fold fold;
    std::vector<Cp932Fold::Change> changes;
    EXPECT_EQ(fold.fold("café ①～", changes), Cp932::fromUtf8("cafe ①～"));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].from, "é");
    EXPECT_EQ(changes[0].to, "e");
    // Cleared before each call so that the list holds the changes of one text only.
    changes.clear();
    EXPECT_EQ(fold.fold("nǐ hǎo 😀𠮷 e\xCC\x81", changes), Cp932::fromUtf8("ni hao 〓〓 e"));
    // The five are ǐ, ǎ, the emoji, the rare kanji and the last e, whose combining mark counts
    // together with its letter as one change.
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[2].codePoint, U'😀');
    EXPECT_EQ(changes[2].to, Cp932Fold::kGeta);
    EXPECT_EQ(changes[4].from, "e\xCC\x81");
    changes.clear();
    EXPECT_EQ(fold.fold("日本語", changes), Cp932::fromUtf8("日本語"));
    EXPECT_TRUE(changes.empty());
}

} // namespace
} // namespace sumire
