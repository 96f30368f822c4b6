/*
 * Serves a decoder's reads from a file piece by piece, or from standard input that the constructor
 * has already gathered in memory. The two callables handed out share m_given, which each read
 * advances and a restart sets back to zero.
 */
#include "import/ImportSource.h"

#include "import/ImportFile.h"

#include <cstring>

namespace sumire {

namespace {

// Runs one call on the input, its failure becoming the import's Unreadable with the system's reason.
template <typename Call> auto inputCall(Call&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const File::Failure& failure) {
        throw ImportFile::Error(ImportFile::Code::Unreadable, ErrorCause{.reason = failure.error});
    }
}

} // namespace

ImportSource::ImportSource(const std::string& path) : m_standardInput(path == ImportFile::kStandardInput)
{
    if (m_standardInput) {
        char chunk[64 * 1024];
        while (const std::size_t got = inputCall([&] { return File::readStandardInput(chunk, sizeof chunk); })) {
            // Checked before appending, so m_input never outgrows the limit; exactly kMaxBytes
            // still passes.
            if (m_input.size() + got > ImportFile::kMaxBytes) {
                throw ImportFile::Error(ImportFile::TooLarge);
            }
            m_input.append(chunk, got);
        }
        return;
    }
    inputCall([&] { m_file.open(path, File::Mode::Read); });
    if (inputCall([&] { return m_file.length(); }) > ImportFile::kMaxBytes) {
        throw ImportFile::Error(ImportFile::TooLarge);
    }
}

TextDecoder::Source ImportSource::source()
{
    return [this](char* buffer, std::size_t size) { return read(buffer, size); };
}

TextDecoder::Rewind ImportSource::rewind()
{
    return [this] { startOver(); };
}

std::size_t ImportSource::read(char* buffer, std::size_t size)
{
    if (m_standardInput) {
        // With 100 bytes held and 64 given, a request for 50 gets 36; the next gets 0, which the
        // decoder takes as the end.
        const std::size_t got = std::min<std::size_t>(size, m_input.size() - m_given);
        std::memcpy(buffer, m_input.data() + m_given, got);
        m_given += got;
        return got;
    }
    const std::size_t got = inputCall([&] { return m_file.read(buffer, size); });
    m_given += got;
    // The file may have grown since its length was checked.
    if (m_given > ImportFile::kMaxBytes) {
        throw ImportFile::Error(ImportFile::TooLarge);
    }
    return got;
}

void ImportSource::startOver()
{
    // Held input needs no seek, since m_given is its read offset; for a file, m_given only
    // measures the size, and without the reset a second pass would count towards the same limit.
    if (!m_standardInput) {
        inputCall([&] { m_file.seek(0); });
    }
    m_given = 0;
}

} // namespace sumire
