#pragma once

#include "storage/DataReader.h"

namespace sumire {

// Reads a window of a book's data file in place, from the file's current position on. The file is
// borrowed and reads happen at its own position, so no one else may use it in between.
class SegmentReader : public DataReader {
public:
    SegmentReader() = default;
    ~SegmentReader() override;

    // `length` 0 means everything up to the end of the file.
    virtual void Open(File& file, std::uint32_t length);
    void Close() override;
    std::uint32_t Read(void* buffer, std::uint32_t count) override;
    std::uint32_t GetLength() override;
    std::uint32_t Seek(std::uint32_t position) override;

private:
    File& file();

    File* m_file = nullptr;
    std::uint32_t m_length = 0;
    std::uint32_t m_start = 0;
};

} // namespace sumire
