#pragma once

#include "import/ImportListener.h"
#include "interop/ByteBudget.h"
#include "library/Library.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sumire {

// Brings an Anki deck (.apkg, .colpkg) into the library: every deck in it that holds cards becomes a book
// named after it, its parent decks groups, under a group the user chose; every card becomes one question, its
// front template the question side and its back template the answer side, the HTML made plain and brought
// into cp932, the first picture and the first sound of a side its picture and its sound. A deck over a book's questions
// is split into books 名前, 名前 (2), …, and a name that exists gets (2), (3), …. The books are made away from the
// library and moved in only once all are whole, so a failure or a cancel leaves nothing half made. The tool and the
// windows both import through here.
class AnkiImport {
public:
    struct MadeBook {
        std::string path;
        std::int32_t questions = 0;
        // The questions' sides that got a picture, and a sound.
        std::int32_t pictures = 0;
        std::int32_t sounds = 0;
        // The reviews of the deck brought into the learning record as the questions' answers.
        std::int64_t records = 0;
    };

    struct Result {
        // In the order made, each deck's parts together.
        std::vector<MadeBook> books;
        bool cancelled = false;
    };

    explicit AnkiImport(const Library& library, const UnpackLimits& limits = {});

    // Imports the deck at `deckPath` into `group`, a group of the library (its path ends with "/") or its data
    // directory. Raises DeckError for a deck that cannot be read, Library::Error for a group that cannot be
    // made, and the book's Book::Error when a book fails (a full disk). `listener` is told how many cards are read,
    // and what was left out or changed, each one sentence in a Caution notice, once the books are made.
    Result run(const std::string& deckPath, const std::string& group, ImportListener& listener) const;
    // "DATA/日本語/コア2000.IDX: 2,000 問 (画像 1,950、音声 2,000、記録 14,211 件)": a book made, from the data
    // directory's own name on, as the tool and the windows tell it.
    std::string bookLine(const MadeBook& book) const;

private:
    const Library& m_library;
    UnpackLimits m_limits;
};

} // namespace sumire
