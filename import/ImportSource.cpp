#include "import/ImportSource.h"

#include "import/ImportFile.h"

namespace sumire {

namespace {

// Runs one call on the input, its failure becoming the import's Unreadable with the system's reason.
template <typename Call> auto inputCall(Call&& call) -> decltype(call())
{
    try {
        return call();
    } catch (const File::Failure& failure) {
        throw ImportFile::Error(ImportFile::Unreadable, failure.error);
    }
}

} // namespace

ImportSource::ImportSource(const std::string& path) : m_standardInput(path == ImportFile::kStandardInput)
{
    if (m_standardInput) {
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
    if (m_standardInput) {
        return {};
    }
    return [this] { startOver(); };
}

std::size_t ImportSource::read(char* buffer, std::size_t size)
{
    const std::size_t got =
        inputCall([&] { return m_standardInput ? File::readStandardInput(buffer, size) : m_file.read(buffer, size); });
    m_given += got;
    if (m_given > ImportFile::kMaxBytes) {
        throw ImportFile::Error(ImportFile::TooLarge);
    }
    return got;
}

void ImportSource::startOver()
{
    inputCall([&] { m_file.seek(0); });
    m_given = 0;
}

} // namespace sumire
