#pragma once

#include "book/Book.h"
#include "book/EditQuestion.h"

namespace sumire {

// The book of the question editor: it writes the data files at once and the index when it closes.
// Past the last question's record it keeps the sentinel, whose question-side offsets hold the lengths
// of the four data files, so that every question's segments end where the next record says.
class EditBook : public Book {
public:
    EditBook() = default;
    ~EditBook() override;

    // Opens the data files for reading and writing, with room for twice the questions (at least 8).
    void open(const std::string& path) override;
    void close() noexcept override;

    // The most questions a book holds.
    static constexpr std::int32_t kMaxQuestions = 32766;

    // Reads question `index` into the edit question and selects it for editing; raises 11, 12, 17 or
    // 7-10, and then nothing is selected.
    EditQuestion& select(std::int32_t index);
    // Appends a question with the contents of `question`, which stay the caller's. Raises 11 or 21
    // before anything is written, and 15 after undoing what it wrote.
    void add(const Question& question);
    // Writes the contents that the change mask names into the selected question, rewriting only the data
    // files of those kinds; raises 18 without a selection, 20 for any other failure. With an empty mask
    // nothing happens and the question stays selected; otherwise it is deselected, failure or not.
    void change();
    // Deletes the selected question; raises 18 without a selection, 19 for any other failure, and the
    // question is deselected either way.
    void remove();
    // Deletes the questions after the first `count`, last first, so that no data has to move; takes back
    // questions just appended. Raises as remove does, and the questions not yet deleted then stay.
    void removeFrom(std::int32_t count);

    EditQuestion& editQuestion();
    std::int32_t capacity() const;
    std::int32_t editIndex() const;
    // The record after the last question; only meaningful while the book is open.
    const IndexRecord& sentinel() const;

protected:
    // Puts the current lengths of the four data files into the sentinel; raises the data file's
    // code 1-4 when its length cannot be had.
    void writeSentinel();

private:
    struct KindChange;

    void appendSides(DataFile file, const Question& question, IndexRecord& record);
    void undoAdd(std::int32_t count, const std::array<std::uint64_t, kDataFiles.size()>& lengths);
    void changeSelected();
    void planChange(DataFile file, KindChange& change);
    void applyChange(DataFile file, const KindChange& change);
    void moveOffsets(DataFile file, const KindChange& change);
    void removeSelected();
    // Raises `code` unless question `index`'s two segments in `file` lie in order inside the file, as the
    // record after it says, so that a damaged index never steers a rewrite; returns the file's length.
    std::uint64_t checkSegments(DataFile file, std::int32_t index, Code code);
    // The question-side offset of `file` in the record after question `index`: the sentinel's for the last.
    std::uint32_t nextQuestionOffset(std::int32_t index, DataFile file) const;
    void deselect();

    EditQuestion m_editQuestion;
    std::int32_t m_editIndex = -1;
};

} // namespace sumire
