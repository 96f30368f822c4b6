#include "storage/DataStream.h"

#include <gtest/gtest.h>
#include <string>

using namespace sumire;

TEST(ErrorTest, NestedTypeIsCaughtAsErrorWithItsTableText)
{
    try {
        throw DataStream::Error(DataStream::SeekFailed);
    } catch (const Error& error) {
        EXPECT_EQ(error.code, DataStream::SeekFailed);
        EXPECT_STREQ(error.message, "ストリームのシークに失敗しました。");
    }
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
        EXPECT_STREQ(DataStream::Error(code).message, expected[code]) << code;
    }
}
