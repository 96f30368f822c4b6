#include "storage/Crc32c.h"

#include <array>
#include <cstring>

namespace sumire {

namespace {

constexpr std::uint32_t kPolynomial = 0x82F63B78;

constexpr std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value >> 1) ^ ((value & 1) != 0 ? kPolynomial : 0);
        }
        table[i] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

std::uint32_t updateByTable(std::uint32_t state, const std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        state = (state >> 8) ^ kTable[(state ^ bytes[i]) & 0xFF];
    }
    return state;
}

#if defined(__x86_64__)
// The instruction takes three cycles before its result can take the next word, but starts one every cycle:
// three independent lanes over a long input keep it busy. Each lane covers kLane bytes; the CRC of the whole
// is the first lane's register moved on past the other two, combined with theirs.
constexpr std::size_t kLane = 4096;

__attribute__((target("sse4.2"))) std::uint64_t crcOfWords(std::uint64_t state, const std::uint8_t* bytes,
                                                           std::size_t words)
{
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t word;
        std::memcpy(&word, bytes + 8 * i, sizeof word);
        state = __builtin_ia32_crc32di(state, word);
    }
    return state;
}

// The register after kLane zero bytes, from any register: the step is linear, so a table per byte of the
// register gives it in four look-ups. Worked out once, from the 32 single bits.
class LaneShift {
public:
    LaneShift()
    {
        const std::uint8_t zeros[kLane] = {};
        std::array<std::uint32_t, 32> ofBit{};
        for (std::size_t bit = 0; bit < 32; ++bit) {
            ofBit[bit] = static_cast<std::uint32_t>(crcOfWords(std::uint32_t{1} << bit, zeros, kLane / 8));
        }
        for (std::size_t byte = 0; byte < 4; ++byte) {
            for (std::uint32_t value = 0; value < 256; ++value) {
                std::uint32_t shifted = 0;
                for (std::size_t bit = 0; bit < 8; ++bit) {
                    if ((value >> bit) & 1) {
                        shifted ^= ofBit[8 * byte + bit];
                    }
                }
                m_tables[byte][value] = shifted;
            }
        }
    }

    std::uint32_t operator()(std::uint32_t state) const
    {
        return m_tables[0][state & 0xFF] ^ m_tables[1][(state >> 8) & 0xFF] ^ m_tables[2][(state >> 16) & 0xFF] ^
               m_tables[3][state >> 24];
    }

private:
    std::array<std::array<std::uint32_t, 256>, 4> m_tables;
};

__attribute__((target("sse4.2"))) std::uint32_t updateByInstruction(std::uint32_t state, const std::uint8_t* bytes,
                                                                    std::size_t count)
{
    std::size_t i = 0;
    if (count >= 3 * kLane) {
        static const LaneShift shift;
        for (; i + 3 * kLane <= count; i += 3 * kLane) {
            std::uint64_t first = state;
            std::uint64_t second = 0;
            std::uint64_t third = 0;
            const std::uint8_t* block = bytes + i;
            for (std::size_t w = 0; w < kLane; w += 8) {
                std::uint64_t a;
                std::uint64_t b;
                std::uint64_t c;
                std::memcpy(&a, block + w, sizeof a);
                std::memcpy(&b, block + kLane + w, sizeof b);
                std::memcpy(&c, block + 2 * kLane + w, sizeof c);
                first = __builtin_ia32_crc32di(first, a);
                second = __builtin_ia32_crc32di(second, b);
                third = __builtin_ia32_crc32di(third, c);
            }
            state = shift(shift(static_cast<std::uint32_t>(first)) ^ static_cast<std::uint32_t>(second)) ^
                    static_cast<std::uint32_t>(third);
        }
    }
    const std::size_t words = (count - i) / 8;
    state = static_cast<std::uint32_t>(crcOfWords(state, bytes + i, words));
    for (i += 8 * words; i < count; ++i) {
        state = __builtin_ia32_crc32qi(state, bytes[i]);
    }
    return state;
}

bool hasInstruction()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.2") != 0;
    }();
    return has;
}
#endif

} // namespace

void Crc32c::update(const void* bytes, std::size_t count)
{
    const auto* in = static_cast<const std::uint8_t*>(bytes);
#if defined(__x86_64__)
    if (hasInstruction()) {
        m_state = updateByInstruction(m_state, in, count);
        return;
    }
#endif
    m_state = updateByTable(m_state, in, count);
}

} // namespace sumire
