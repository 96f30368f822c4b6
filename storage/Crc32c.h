#pragma once

#include <cstddef>
#include <cstdint>

namespace sumire {

// A running CRC-32C (Castagnoli), the checksum of iSCSI and ext4. On x86-64 processors with SSE 4.2 it runs
// on the processor's own instruction, so checksumming every byte an edit saves costs little beside copying
// them.
class Crc32c {
public:
    void update(const void* bytes, std::size_t count);
    std::uint32_t value() const { return ~m_state; }

private:
    std::uint32_t m_state = 0xFFFFFFFF;
};

} // namespace sumire
