#pragma once

#include "import/TextDecoder.h"
#include "platform/posix/File.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sumire {

// The bytes of a file to import, or of standard input, as a TextDecoder reads them, as often as it starts over: no
// more than ImportFile::kMaxBytes of them, a larger input being refused as soon as it shows. Standard input, which
// cannot start over, is read whole first. Raises ImportFile::Error.
class ImportSource {
public:
    // ImportFile::kStandardInput names standard input.
    explicit ImportSource(const std::string& path);
    ImportSource(const ImportSource&) = delete;
    ImportSource& operator=(const ImportSource&) = delete;

    // Both refer to this object, which must outlive them.
    TextDecoder::Source source();
    TextDecoder::Rewind rewind();

private:
    std::size_t read(char* buffer, std::size_t size);
    void startOver();

    bool m_standardInput;
    File m_file;
    // Standard input, whole.
    std::string m_input;
    // The bytes given since the input last started.
    std::uint64_t m_given = 0;
};

} // namespace sumire
