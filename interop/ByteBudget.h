#pragma once

#include <cstdint>
#include <string>

namespace sumire {

// What a deck may unpack: each stream, all together, and the ratio past a floor.
struct UnpackLimits {
    std::uint64_t stream = std::uint64_t{2} << 30;
    std::uint64_t total = std::uint64_t{2} << 30;
    std::uint64_t ratioFloor = std::uint64_t{64} << 20;
    std::uint64_t ratio = 1000;
};

// The bytes a deck may unpack, so that a small file cannot make the reader write or hold without end: each
// stream and all of them together are capped, and a stream past a floor may not outgrow its packed size by
// more than a ratio. A stream is counted as its bytes come out, whatever its header claims.
class ByteBudget {
public:
    // One stream of `packed` bytes in the deck, unpacking; `entry` names it in messages.
    class Stream {
    public:
        // Counts `count` more bytes out; raises DeckError TooLarge or TooCompressed.
        void take(std::uint64_t count);

    private:
        friend class ByteBudget;
        Stream(ByteBudget& budget, std::uint64_t packed, std::string entry);

        ByteBudget& m_budget;
        std::uint64_t m_packed;
        std::string m_entry;
        std::uint64_t m_out = 0;
    };

    explicit ByteBudget(const UnpackLimits& limits = {});

    Stream stream(std::uint64_t packed, std::string entry);

private:
    UnpackLimits m_limits;
    std::uint64_t m_total = 0;
};

} // namespace sumire
