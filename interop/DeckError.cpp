/*
 * Gives each deck error code its sentence and builds the error for a scratch file that could not
 * be written.
 */
#include "interop/DeckError.h"

namespace sumire {

namespace {

// In the order of DeckErrorCode's values from 0: TooLarge is 3, so its sentence is the fourth.
const char* const kMessages[] = {
    "Anki のデッキ (ZIP ファイル) として読めません。",
    "ファイルを読み込めません。",
    "デッキの中に、フォルダーの外を指すファイル名があります。",
    "デッキの中身が大きすぎます (展開して 2 GiB まで)。",
    "デッキの中身の圧縮率が高すぎます (64 MiB を超えるものは 1000 倍まで)。",
    "デッキにコレクション (collection.anki21b、collection.anki21、collection.anki2) がありません。",
    "デッキの中のファイルが壊れています。",
    "デッキのコレクションが壊れているか、読めない形式です。",
    "この版の Anki のデッキには対応していません。",
    "作業用のファイルを書き込めません。",
    "取り込み先のグループがありません。",
};

} // namespace

const char* messageOf(DeckErrorCode code)
{
    return messageIn(kMessages, code);
}

DeckError DeckError::scratchFailed(const File::Failure& failure)
{
    return DeckError(ScratchFailed, ErrorCause{.file = failure.path, .reason = failure.error, .writing = true});
}

} // namespace sumire
