/*
 * A DataReader over one File that it owns and releases on Close or destruction. Open must come
 * before Read, GetLength and Seek; opening again drops the earlier file first.
 */
#pragma once

#include "platform/posix/File.h"
#include "storage/DataReader.h"

#include <memory>
#include <string>

namespace sumire {

// Reads a whole file opened by path.
class FileReader : public DataReader {
public:
    FileReader() = default;
    ~FileReader() override;

    virtual void Open(const std::string& path);
    void Close() override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    std::uint32_t GetLength() override;
    std::uint32_t Seek(std::uint32_t position) override;

private:
    File& file();

    std::unique_ptr<File> m_file;
    // The length found at Open, 0 while closed.
    std::uint32_t m_length = 0;
};

} // namespace sumire
