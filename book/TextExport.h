#pragma once

#include "book/EditBook.h"
#include "storage/FileWriter.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace sumire {

// Writes chosen questions of an editing book out as one text file in code page 932, with their images
// and sounds as JPEG and WAV files beside it, each picture the JPEG the book stores, byte for byte. Every
// failure is told as a Warning notice, in the words the user is to read, as it happens, and the export
// goes on where it can: a question that cannot be read is skipped, a side file that cannot be written is
// left out, and only a text file that cannot be written ends the export.
class TextExport {
public:
    // Neither the book nor the sink is owned.
    TextExport(EditBook& book, NoticeSink& notices);

    // Exports the questions `indices` (0-based, any order) to the text file `path`, created or emptied,
    // in ascending order. Each question is selected in the book on its way out, its pictures as stored
    // (Book::Pictures::Stored), so the last one exported stays selected that way. Returns whether the text
    // file was written whole and is on the disk: false when it could not be written or was cancelled.
    bool run(const std::string& path, std::span<const std::int32_t> indices);

    // Called after each question with the number of questions done so far, for a progress display; false
    // cancels the export. A cancelled export removes the text file, which would hold only some of the
    // questions, and warns of nothing more; the side files written by then stay.
    void setProgress(std::function<bool(std::size_t done)> progress) { m_progress = std::move(progress); }

    // `path` without its extension: the text from the last "." on, when that "." is in the file name.
    static std::string sideFileBase(const std::string& path);

private:
    // A question that cannot be read is told, and nothing of it is written.
    void exportQuestion(std::int32_t index);
    static std::string failedOutput(const std::string& what, const Error& error);
    void writeSide(const QuestionSide& side);
    void writeSideFiles(std::int32_t index, Question::Side which, const QuestionSide& side);
    // Creates or empties the side file `path` and lets `save` store the content into it; a failure is
    // reported as the failed output of `what`.
    void saveSideFile(const std::string& path, const std::string& what, const std::function<void(DataWriter&)>& save);
    static void removeCancelled(const std::string& path);
    // Collects `bytes` for the text file, which gets them a block at a time.
    void write(std::string_view bytes);
    void writePending();
    void warn(const std::string& message);

    EditBook& m_book;
    NoticeSink& m_notices;
    FileWriter m_out;
    std::string m_pending;
    std::string m_base;
    std::function<bool(std::size_t)> m_progress;
};

} // namespace sumire
