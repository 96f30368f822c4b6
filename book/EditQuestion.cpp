/*
 * Derives a content's mask bit by shifting: kind 2, answer side, gives 0x20.
 */
#include "book/EditQuestion.h"

namespace sumire {

std::uint8_t EditQuestion::changeBit(DataFile kind, Side side)
{
    const auto shift = 2 * static_cast<unsigned>(kind) + (side == Side::Answer ? 1 : 0);
    return static_cast<std::uint8_t>(1u << shift);
}

} // namespace sumire
