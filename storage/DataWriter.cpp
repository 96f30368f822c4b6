/*
 * Splits a word into four bytes, lowest first, for a single Write: 513 goes out as 1, 2, 0, 0.
 */
#include "storage/DataWriter.h"

namespace sumire {

void DataWriter::WriteLong(std::uint32_t value)
{
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value),
        static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16),
        static_cast<std::uint8_t>(value >> 24),
    };
    Write(bytes, 4);
}

} // namespace sumire
