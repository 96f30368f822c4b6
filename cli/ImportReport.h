#pragma once

#include "import/ImportListener.h"

#include <memory>
#include <string>

namespace sumire::cli {

class ProgressLine;

// The tool's listener of an import, a text file's as a deck's: a progress line once the work is counted, and what the
// import tells on standard error after the name of the file imported. The tool asks nothing, so a text file that
// reads in several encodings is refused, naming them and the --encoding that chooses one.
class ImportReport : public ImportListener {
public:
    // `name` is the file imported, as messages name it.
    explicit ImportReport(std::string name);
    ~ImportReport() override;

    std::optional<TextDecoder::Encoding> chooseEncoding(const EncodingQuestion& question) override;
    bool progress(std::size_t done, std::size_t total) override;
    void warn(const ImportWarning& warning) override;
    void tell(const Notice& notice) override;

private:
    std::string m_name;
    std::unique_ptr<ProgressLine> m_progress;
};

} // namespace sumire::cli
