/*
 * Builds bytes, words and strings on the virtual Read, turning its short counts into TooShort.
 */
#include "storage/DataReader.h"

namespace sumire {

std::uint8_t DataReader::ReadByte()
{
    std::uint8_t byte = 0;
    if (Read(&byte, 1) < 1) {
        throw Error(TooShort);
    }
    return byte;
}

std::uint32_t DataReader::ReadLong()
{
    std::uint8_t bytes[4] = {};
    if (Read(bytes, 4) < 4) {
        throw Error(TooShort);
    }
    // The bytes 34 12 00 00 (hex) give 0x1234 whatever the host's byte order.
    return std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

std::uint32_t DataReader::ReadString(char* buffer, std::uint32_t limit)
{
    std::uint32_t index = 0;
    while (index < limit) {
        char c = 0;
        try {
            c = static_cast<char>(ReadByte());
        } catch (const Error& error) {
            // Only running out of data ends the string; other stream errors go on to the caller.
            if (error.kind() != TooShort) {
                throw;
            }
            // The loop keeps index below limit, so this zero fits.
            buffer[index] = '\0';
            return index;
        }
        buffer[index] = c;
        if (c == '\0') {
            return index;
        }
        ++index;
    }
    return limit;
}

} // namespace sumire
