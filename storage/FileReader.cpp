/*
 * Reads through one owned File, whose length is taken once at Open. Every access goes through
 * file(), which raises NotOpen while there is none, and platformCall turns platform failures into
 * stream errors.
 */
#include "storage/FileReader.h"

namespace sumire {

FileReader::~FileReader()
{
    FileReader::Close();
}

void FileReader::Open(const std::string& path)
{
    Close();
    try {
        auto file = platformCall(OpenFailed, [&] { return std::make_unique<File>(path, File::Mode::Read); });
        const std::uint64_t length = platformCall(OpenFailed, [&] { return file->length(); });
        // Positions in our streams are 32-bit; a larger file is not one of ours.
        if (length > UINT32_MAX) {
            throw Error(OpenFailed);
        }
        // Set only after every check has passed, so a failed Open leaves the reader closed.
        m_length = static_cast<std::uint32_t>(length);
        m_file = std::move(file);
    } catch (const Error&) {
        Close();
        throw;
    }
}

void FileReader::Close()
{
    m_file.reset();
    m_length = 0;
}

File& FileReader::file()
{
    if (!m_file) {
        throw Error(NotOpen);
    }
    return *m_file;
}

std::uint32_t FileReader::Read(void* buffer, std::uint32_t count)
{
    File& f = file();
    return platformCall(ReadFailed, [&] { return static_cast<std::uint32_t>(f.read(buffer, count)); });
}

std::uint32_t FileReader::GetLength()
{
    // Called for its check alone: a closed reader raises NotOpen instead of reporting 0.
    file();
    return m_length;
}

std::uint32_t FileReader::Seek(std::uint32_t position)
{
    File& f = file();
    return platformCall(SeekFailed, [&] { return static_cast<std::uint32_t>(f.seek(position)); });
}

} // namespace sumire
