#pragma once

#include "import/ImportListener.h"

#include <string>
#include <vector>

namespace sumire::test {

// An import's listener that chooses no encoding and never stops the import, keeping what the import tells.
class QuietListener : public ImportListener {
public:
    std::optional<TextDecoder::Encoding> chooseEncoding(const EncodingQuestion&) override { return std::nullopt; }
    bool progress(std::size_t, std::size_t) override { return true; }
    void warn(const ImportWarning& warning) override { warnings.push_back(warning.message); }
    void tell(const Notice& notice) override { warnings.push_back(notice.text); }

    std::vector<std::string> warnings;
};

} // namespace sumire::test
