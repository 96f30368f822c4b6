#pragma once

#include "book/BookStore.h"
#include "storage/Error.h"
#include "storage/NoticeSink.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sumire {

class LearningRecord;

// Writes an open book out as an Anki deck package (.apkg) in the legacy layout that every Anki since 2.1 and
// AnkiDroid import: one deck named after the book, one note per question with the fields 問題, 答え, 問題画像,
// 問題音声, 答え画像, 答え音声 and URL, one card per question (and a reverse card for each when the book was ever
// asked in reverse), the stored JPEG bytes and WAV sounds as the deck's media, and the learning record's answers
// as the cards' review logs. The package is made in a scratch folder beside the output and renamed into place
// only when whole: a failure or a cancel leaves nothing behind.
class AnkiExport {
public:
    enum class Code : std::int32_t { FolderMissing = 0, WriteFailed = 1, Count };
    using enum Code;
    friend const char* messageOf(Code code);
    // Its cause names the output or its folder, and the system's reason behind the failure.
    using Error = ErrorOf<Code>;

    struct Summary {
        std::size_t questions = 0;
        std::size_t cards = 0;
        std::size_t pictures = 0;
        std::size_t sounds = 0;
        std::size_t reviews = 0;

        // What was written to `path`, in one line: "…/基本.apkg: 2 問 (カード 2 枚、画像 1、音声 1、記録 0 件)
        // を書き出しました。"
        std::string sentence(const std::string& path) const;
    };

    // `deckName` in UTF-8; `record` holds the book's answers under `key`, or is null for a deck without history.
    // A question that cannot be read is left out, and a record that cannot be read leaves the deck without its
    // history; each is told to `notices` as a Warning notice as it happens.
    AnkiExport(BookStore& book, std::string deckName, LearningRecord* record, std::string key, NoticeSink& notices);

    // Told the work done so far out of the total; false cancels the export.
    void setProgress(std::function<bool(std::size_t done, std::size_t total)> progress)
    {
        m_progress = std::move(progress);
    }

    // Writes the package `path`, replacing a file of that name; raises Error naming the output and the reason,
    // and returns false when cancelled. Nothing of a failed or cancelled export is left behind.
    bool run(const std::string& path, Summary& summary);

private:
    class Job;

    BookStore& m_book;
    std::string m_deckName;
    LearningRecord* m_record;
    std::string m_key;
    NoticeSink& m_notices;
    std::function<bool(std::size_t, std::size_t)> m_progress;
};

} // namespace sumire
