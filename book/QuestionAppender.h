#pragma once

#include "book/EditBook.h"
#include "storage/MemoryWriter.h"

#include <array>
#include <optional>

namespace sumire {

// Adds questions to an editing book as one edit: all of them stand once it is committed, and none if it
// is destroyed first, fails, or the machine stops before the commit. One journal covers the whole run,
// the new segments go to the data files in large blocks, and the files reach the disk once, so a word list
// of thousands of questions costs little more than its bytes. It is the book's run of appends, fed in large
// blocks: until the commit or the destruction nothing else may use the book.
class QuestionAppender {
public:
    // Begins the run; raises the book's NotOpen or BookFull, or AddFailed for a book opened for reading.
    explicit QuestionAppender(EditBook& book);
    QuestionAppender(const QuestionAppender&) = delete;
    QuestionAppender& operator=(const QuestionAppender&) = delete;

    // Appends a question with the contents of `question`. Raises BookFull when the book is full, having
    // written nothing of it; AddFailed for any other failure, and then every question of the run is taken
    // back and the appender adds nothing more.
    // `right` and `asked` are its counts, which a question brought from elsewhere may carry.
    void add(const Question& question, std::uint32_t right = 0, std::uint32_t asked = 0);
    // Makes the run stand: the rest of the segments, the index, everything on disk. Raises AddFailed after
    // taking the run back.
    void commit();

private:
    void appendSides(DataFile file, const Question& question, IndexRecord& record);
    void writePending(DataFile file);
    // Runs one step of the run; any failure takes the whole run back and raises AddFailed.
    template <typename Step> void step(Step&& work);

    EditBook& m_book;
    // The segments appended since they last went to their file, which they follow.
    std::array<MemoryWriter, kDataFiles.size()> m_pending;
    // Under way until it is committed or taken back.
    std::optional<EditBook::AppendRun> m_run;
};

} // namespace sumire
