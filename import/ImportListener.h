#pragma once

#include "import/EncodingQuestion.h"
#include "import/ImportWarning.h"

#include <cstddef>
#include <optional>

namespace sumire {

// What an import asks of the one who started it, and tells it while it runs: the window answers with dialogs, the
// tool with its options and its standard error. Every call comes from the thread that runs the import.
class ImportListener {
public:
    virtual ~ImportListener() = default;

    // The file reads as text in more than one encoding: the one to read it in (one of the question's readings),
    // or nothing to import nothing.
    virtual std::optional<TextDecoder::Encoding> chooseEncoding(const EncodingQuestion& question) = 0;
    // `added` of the `total` questions are in the book; false stops the import, which then adds none.
    virtual bool progress(std::size_t added, std::size_t total) = 0;
    // Something worth telling that does not stop the import; given before any question is added.
    virtual void warn(const ImportWarning& warning) = 0;
};

} // namespace sumire
