#pragma once

#include "import/TextDecoder.h"
#include "platform/posix/File.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sumire {

// The bytes of a file to import, or of standard input, as a TextDecoder reads them: no more than
// ImportFile::kMaxBytes of them, a larger input being refused as soon as it shows. Raises ImportFile::Error.
class ImportSource {
public:
    // ImportFile::kStandardInput names standard input.
    explicit ImportSource(const std::string& path);
    ImportSource(const ImportSource&) = delete;
    ImportSource& operator=(const ImportSource&) = delete;

    // Both refer to this object, which must outlive them.
    TextDecoder::Source source();
    // Empty for standard input, which cannot start over.
    TextDecoder::Rewind rewind();

private:
    std::size_t read(char* buffer, std::size_t size);
    void startOver();

    bool m_standardInput;
    File m_file;
    // The bytes given since the input last started.
    std::uint64_t m_given = 0;
};

} // namespace sumire
