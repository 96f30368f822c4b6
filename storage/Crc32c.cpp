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
__attribute__((target("sse4.2"))) std::uint32_t updateByInstruction(std::uint32_t state, const std::uint8_t* bytes,
                                                                    std::size_t count)
{
    std::uint64_t wide = state;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        wide = __builtin_ia32_crc32di(wide, word);
    }
    state = static_cast<std::uint32_t>(wide);
    for (; i < count; ++i) {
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
