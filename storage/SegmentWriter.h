#pragma once

#include "storage/DataWriter.h"

namespace sumire {

// Writes into a borrowed, open book data file from its current position on.
class SegmentWriter : public DataWriter {
public:
    SegmentWriter() = default;
    ~SegmentWriter() override;

    virtual void Open(File& file);
    void Close() override;
    void Write(const void* buffer, std::uint32_t count) override;
    void Flush() override;
    std::uint32_t Seek(std::uint32_t position) override;

private:
    File& file();

    File* m_file = nullptr;
    std::uint32_t m_start = 0;
};

} // namespace sumire
