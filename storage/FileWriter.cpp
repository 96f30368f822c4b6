#include "storage/FileWriter.h"

namespace sumire {

FileWriter::~FileWriter()
{
    FileWriter::Close();
}

void FileWriter::Open(const std::string& path)
{
    Close();
    // Held exclusively, like a book's files, so that writing never empties a file that an open book holds.
    m_file = platformCall(
        OpenFailed, [&] { return std::make_unique<File>(path, File::Mode::CreateTruncate, File::Share::Exclusive); });
}

void FileWriter::Close()
{
    m_file.reset();
}

File& FileWriter::file()
{
    if (!m_file) {
        throw Error(NotOpen);
    }
    return *m_file;
}

void FileWriter::Write(const void* buffer, std::uint32_t count)
{
    File& f = file();
    platformCall(WriteFailed, [&] { f.write(buffer, count); });
}

void FileWriter::Flush()
{
    File& f = file();
    platformCall(WriteFailed, [&] { f.flush(); });
}

std::uint32_t FileWriter::Seek(std::uint32_t position)
{
    File& f = file();
    return platformCall(SeekFailed, [&] { return static_cast<std::uint32_t>(f.seek(position)); });
}

} // namespace sumire
