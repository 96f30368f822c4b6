/*
 * A DataWriter over one File that it owns and releases on Close or destruction. Open must come
 * before Write, Flush and Seek.
 */
#pragma once

#include "platform/posix/File.h"
#include "storage/DataWriter.h"

#include <memory>
#include <string>

namespace sumire {

// Writes a file created, or emptied, by path.
class FileWriter : public DataWriter {
public:
    FileWriter() = default;
    ~FileWriter() override;

    virtual void Open(const std::string& path);
    void Close() override;
    void Write(const void* buffer, std::uint32_t count) override;
    void Flush() override;
    std::uint32_t Seek(std::uint32_t position) override;

private:
    File& file();

    // Null while closed, which file() reports as NotOpen.
    std::unique_ptr<File> m_file;
};

} // namespace sumire
