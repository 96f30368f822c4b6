/*
 * Looks up the fixed text of a stream error code.
 */
#include "storage/DataStream.h"

namespace sumire {

namespace {

// In the order of Code, whose value is the index: SeekFailed, 4, takes the fifth text.
const char* const kMessages[] = {
    "ストリームが設定されていません。",         "ストリームのオープンに失敗しました。",
    "ストリームからの読み込みに失敗しました。", "ストリームに必要なデータ量がありません。",
    "ストリームのシークに失敗しました。",       "ストリームへの出力に失敗しました。",
    "ストリームの長さが要求値に足りません。",
};

} // namespace

const char* messageOf(DataStream::Code code)
{
    return messageIn(kMessages, code);
}

} // namespace sumire
