#pragma once

#include "import/EncodingQuestion.h"
#include "import/ImportWarning.h"
#include "storage/NoticeSink.h"

#include <cstddef>
#include <optional>

namespace sumire {

// What an import asks of the one who started it, and tells it while it runs, a text file's import as a deck's: the
// window answers with dialogs, the tool with its options and its standard error. Every call comes from the thread
// that runs the import. As a notice sink it is told what a deck's import left out or changed, once its books are
// made, and what those books had to tell.
class ImportListener : public NoticeSink {
public:
    // A text file reads in more than one encoding: the one to read it in (one of the question's readings), or
    // nothing to import nothing. A deck never asks.
    virtual std::optional<TextDecoder::Encoding> chooseEncoding(const EncodingQuestion& question) = 0;
    // `done` of the `total` steps are through: the questions added to the book, or the cards of a deck read. False
    // stops the import, which then adds or makes nothing.
    virtual bool progress(std::size_t done, std::size_t total) = 0;
    // Something about a text file worth telling that does not stop its import; given before any question is added.
    virtual void warn(const ImportWarning& warning) = 0;
};

} // namespace sumire
