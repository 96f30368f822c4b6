/*
 * Computes a SHA-1 digest in one call over bytes held in memory. Whole 64-byte blocks go straight
 * from the input through compress(), which updates the five-word state, and a padded copy of the
 * rest follows. Blocks must go in order, since each starts from the state the last one left.
 */
#include "interop/Sha1.h"

#include <bit>
#include <string>

namespace sumire {

namespace {

// Reads 64 bytes at `block`, as big-endian words whatever the machine's order.
void compress(std::array<std::uint32_t, 5>& state, const unsigned char* block)
{
    std::uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
               std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
    }
    for (int i = 16; i < 80; ++i) {
        w[i] = std::rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }
    // The rounds work on copies, because the old state is added to their result, modulo 2^32.
    auto [a, b, c, d, e] = state;
    for (int i = 0; i < 80; ++i) {
        const std::uint32_t f = i < 20   ? (b & c) | (~b & d)
                                : i < 40 ? b ^ c ^ d
                                : i < 60 ? (b & c) | (b & d) | (c & d)
                                         : b ^ c ^ d;
        const std::uint32_t k = i < 20 ? 0x5A827999 : i < 40 ? 0x6ED9EBA1 : i < 60 ? 0x8F1BBCDC : 0xCA62C1D6;
        const std::uint32_t t = std::rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = t;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

} // namespace

std::array<std::uint8_t, 20> Sha1::of(std::string_view bytes)
{
    std::array<std::uint32_t, 5> state{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const std::size_t whole = bytes.size() / 64 * 64;
    for (std::size_t at = 0; at < whole; at += 64) {
        compress(state, reinterpret_cast<const unsigned char*>(bytes.data() + at));
    }
    // The tail, the 0x80 mark and the length in bits fill one or two last blocks.
    std::string tail(bytes.substr(whole));
    tail.push_back(char(0x80));
    // Zeros up to 8 bytes short of a block's end: 3 bytes and the mark make 4, so 52 zeros; 60 and
    // the mark make 61, past 56, so 59 zeros reach into a second block.
    tail.append((tail.size() % 64 <= 56 ? 56 : 120) - tail.size() % 64, '\0');
    const std::uint64_t bits = std::uint64_t(bytes.size()) * 8;
    for (int shift = 56; shift >= 0; shift -= 8) {
        tail.push_back(char(bits >> shift));
    }
    for (std::size_t at = 0; at < tail.size(); at += 64) {
        compress(state, reinterpret_cast<const unsigned char*>(tail.data() + at));
    }
    std::array<std::uint8_t, 20> digest{};
    for (int i = 0; i < 20; ++i) {
        // High byte first: digest[5] is the low byte of state[1] >> 16.
        digest[i] = std::uint8_t(state[i / 4] >> (24 - 8 * (i % 4)));
    }
    return digest;
}

} // namespace sumire
