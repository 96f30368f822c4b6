#include "book/Book.h"
#include "content/ContentFile.h"
#include "content/Text.h"
#include "storage/DataStream.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>

using namespace sumire;

// A code of one domain never makes an error of another, nor does a bare number.
static_assert(!std::is_constructible_v<Book::Error, DataStream::Code>);
static_assert(!std::is_constructible_v<DataStream::Error, std::int32_t>);
static_assert(std::is_constructible_v<Book::Error, Book::Code>);

TEST(ErrorTest, NestedTypeIsCaughtAsErrorWithItsTableText)
{
    try {
        throw DataStream::Error(DataStream::SeekFailed);
    } catch (const Error& error) {
        EXPECT_EQ(error.code, 4);
        EXPECT_STREQ(error.message, "ストリームのシークに失敗しました。");
    }
}

// Caught as any Error, an error still knows its domain: equal numbers of two domains are not the same error.
TEST(ErrorTest, IsTellsTheDomainAndTheCode)
{
    const Error& textNotSet = Text::Error(Text::NotSet);
    EXPECT_TRUE(textNotSet.is(Text::NotSet));
    EXPECT_FALSE(textNotSet.is(Text::LoadFailed));
    EXPECT_FALSE(textNotSet.is(Book::IndexNotFound));
    EXPECT_TRUE(Book::Error(Book::ChangeFailed, Text::Error(Text::LoadFailed)).is(Book::ChangeFailed));
}

TEST(ErrorTest, EveryStreamCodeHasItsOwnMessage)
{
    const char* expected[] = {
        "ストリームが設定されていません。",         "ストリームのオープンに失敗しました。",
        "ストリームからの読み込みに失敗しました。", "ストリームに必要なデータ量がありません。",
        "ストリームのシークに失敗しました。",       "ストリームへの出力に失敗しました。",
        "ストリームの長さが要求値に足りません。",
    };
    for (int code = 0; code < 7; ++code) {
        EXPECT_STREQ(DataStream::Error(static_cast<DataStream::Code>(code)).message, expected[code]) << code;
    }
}

// The sentence is the message, with the character refused before it and the file and the system's reason in it.
TEST(ErrorTest, DescribeTellsTheCause)
{
    const struct {
        Error error;
        std::string sentence;
    } cases[] = {
        {Book::Error(Book::AllAsked), "全ての問題を出題しました。"},
        {Book::Error(Book::ChangeFailed, {.file = "B.JNL", .reason = ENOSPC, .writing = true}),
         "問題の変更に失敗しました (B.JNL: ディスクに空きがありません)。"},
        {Book::Error(Book::IndexNotFound, {.file = "A.IDX", .reason = EACCES, .writing = true}),
         "問題情報ファイルが見つかりません (A.IDX: 書き込みの権限がありません)。"},
        {DataStream::Error(DataStream::OpenFailed, {.reason = EACCES}),
         "ストリームのオープンに失敗しました (読み取りの権限がありません)。"},
        {Book::Error(Book::TextsInvalid, {.file = "A.Q_A"}), "問題ファイルが異常です (A.Q_A)。"},
        {ContentFile::Error(ContentFile::SoundTooLarge, {.file = "A.WAV"}),
         "音声が大きすぎます (128 MiB まで、A.WAV)。"},
        {Text::Error(Text::LoadFailed, {.line = 3, .character = "𠮷", .codePoint = 0x20BB7}),
         "「𠮷」(U+20BB7) はロードに失敗しました。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(describe(c.error), c.sentence);
    }
}

// Every message names a character the same way: the character, then its value in at least four hex digits.
TEST(ErrorTest, CharacterNameGivesTheCharacterAndItsValue)
{
    EXPECT_EQ(characterName("𠮷", 0x20BB7), "「𠮷」(U+20BB7)");
    EXPECT_EQ(characterName("é", 0xE9), "「é」(U+00E9)");
}
