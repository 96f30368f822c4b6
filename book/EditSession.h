#pragma once

#include "book/EditBook.h"
#include "content/UrlOpener.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace sumire {

// A teacher's work on one book in the question editor: a question composed in the fields and added, or a
// stored one opened, changed and saved or deleted. Its methods are the teacher's actions; the editor calls
// them and shows the state they leave, and nothing here knows the editor's fields beyond what they hold.
class EditSession {
public:
    // Whether the fields compose a new question or change the stored one opened from the list.
    enum class Mode { Composing, Changing };
    // What leaving the fields would drop: nothing, an edit that can be saved, or one that cannot (a text
    // is empty).
    enum class Pending { Nothing, Savable, Unsavable };
    // What the teacher typed into one side, in the book's encoding.
    struct Typed {
        std::string text;
        std::string url;
    };

    // What the book has to tell the user goes to `notices`, which outlives the session.
    explicit EditSession(NoticeSink& notices);

    // Closes any open book, then opens `path` for editing and starts composing. Raises as EditBook::open
    // does, the session then left without a book.
    void open(const std::string& path);
    void close() noexcept;
    // Whether an open that failed with `error` did so because the book's files cannot be written.
    static bool cannotBeWritten(const Book::Error& error, const std::string& path);

    // Opens stored question `index` for changing, dropping what the fields held. False, with nothing open,
    // when the question cannot be read: deleting it is all that can be done with it. Raises the book's
    // other errors, and then composes again.
    bool openStored(std::int32_t index);

    // The teacher typed into a text, now empty or not, or into a URL.
    void editText(Question::Side side, bool empty);
    void editUrl();
    // Loads the picture or the recording of a user's file into `side`. Raises the file's and the content's
    // errors, and then nothing changes.
    void loadImage(Question::Side side, const std::string& path);
    void loadSound(Question::Side side, const std::string& path);
    // Gives `side` the recording `sound`, as one loaded from a file.
    void setSound(Question::Side side, Sound sound);
    // Takes the picture or the recording off `side`; false when it has none.
    bool removeContent(Question::Side side, DataFile kind);

    // Adds the composed question, or writes the changes into the stored one, with the texts and URLs
    // typed; then composes anew. Raises the book's errors and keeps the fields; a failed change ends the
    // session.
    void save(const std::array<Typed, 2>& typed);
    // What to tell before saving `typed`: a URL typed anew that the program will not open (UrlRule).
    std::vector<std::string> warningsBeforeSaving(const std::array<Typed, 2>& typed) const;
    // Drops what the fields hold and composes anew.
    void discard();
    // Deletes stored question `index`: the one opened, or one that cannot be read. Raises the book's
    // errors, and a failed deletion ends the session; the list is to be read again either way.
    void remove(std::int32_t index);
    // Whether a failed change or deletion left the book unfit for more edits, until it is opened again.
    bool ended() const { return m_ended; }

    // Plays the recording of `side` without waiting; false when it has none. Raises Sound::Error.
    bool playSound(Question::Side side) const;
    // Opens a URL as typed, in the book's encoding.
    static UrlOpener::Result openUrl(const std::string& url);

    Mode mode() const { return m_mode; }
    bool edited() const { return m_edited; }
    bool canSave() const;
    Pending pending() const;
    // The question the fields stand for: the one composed, or the stored one opened. Its pictures and
    // recordings stay until they are replaced or the fields are dropped.
    const EditQuestion& question() const;
    // The index of the stored question opened, or -1 while composing.
    std::int32_t changingIndex() const;
    const std::string& path() const { return m_path; }
    EditBook& book() { return m_book; }
    const EditBook& book() const { return m_book; }

private:
    EditQuestion& current();
    void noteEdit();
    void compose();
    template <typename Edit> void runEdit(Edit&& edit);

    EditBook m_book;
    std::string m_path;
    Mode m_mode = Mode::Composing;
    EditQuestion m_composed;
    bool m_edited = false;
    bool m_ended = false;
    // Whether each side's text holds something, as the teacher left it.
    std::array<bool, 2> m_hasText{};
};

} // namespace sumire
