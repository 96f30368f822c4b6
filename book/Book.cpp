/*
 * Maps book error codes to their messages and data files, and turns a caught exception into a book
 * error. The lookups share tables laid out in enum order, so a table and its enum must change
 * together.
 */
#include "book/Book.h"

#include <algorithm>
#include <array>

namespace sumire {

namespace {

const char* const kMessages[] = {
    "問題情報ファイルが見つかりません。",
    "問題ファイルが見つかりません。",
    "画像ファイルが見つかりません。",
    "音声ファイルが見つかりません。",
    "追加データファイルが見つかりません。",
    "問題情報ファイルのサイズが異常です。",
    "問題情報ファイルが異常です。",
    "問題ファイルが異常です。",
    "画像ファイルが異常です。",
    "音声ファイルが異常です。",
    "追加データファイルが異常です。",
    "問題集が選択されていません。",
    "問題集に問題が登録されていません。",
    "全ての問題を出題しました。",
    "出題が出来ません。",
    "問題の追加に失敗しました。",
    "ファイルへの出力に失敗しました。",
    "異常な問題番号です。",
    "編集のための問題が選択されていません。",
    "問題の削除に失敗しました。\n致命的なエラーです。",
    "問題の変更に失敗しました。\n致命的なエラーです。",
    "問題数が上限に達しました。\nこれ以上問題を追加することは出来ません。",
};

// In the order of kDataFiles.
constexpr std::array kNotFound = {Book::TextsNotFound, Book::ImagesNotFound, Book::SoundsNotFound,
                                  Book::SuppleNotFound};
constexpr std::array kInvalid = {Book::TextsInvalid, Book::ImagesInvalid, Book::SoundsInvalid, Book::SuppleInvalid};

} // namespace

const char* messageOf(Book::Code code)
{
    return messageIn(kMessages, code);
}

Book::Code Book::notFound(DataFile file)
{
    return kNotFound[static_cast<std::size_t>(file)];
}

Book::Code Book::invalid(DataFile file)
{
    return kInvalid[static_cast<std::size_t>(file)];
}

bool Book::isNotFound(Code code)
{
    // The table covers the four data files only, so the index's code is tested apart.
    return code == IndexNotFound || std::ranges::find(kNotFound, code) != kNotFound.end();
}

bool Book::isContentInvalid(Code code)
{
    // IndexInvalid and IndexSizeInvalid give false, as the table holds data file codes only.
    return std::ranges::find(kInvalid, code) != kInvalid.end();
}

void Book::rethrowAs(Code code)
{
    try {
        // Raises the exception being handled again, just to sort it by type; with none being
        // handled, this ends in std::terminate.
        throw;
    } catch (const sumire::Error& error) {
        throw Error(code, error.cause);
    } catch (...) {
        throw Error(code);
    }
}

} // namespace sumire
