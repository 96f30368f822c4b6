#include "interop/ByteBudget.h"

#include "interop/DeckError.h"

namespace sumire {

ByteBudget::ByteBudget(const UnpackLimits& limits) : m_limits(limits) {}

ByteBudget::Stream ByteBudget::stream(std::uint64_t packed, std::string entry)
{
    return Stream(*this, packed, std::move(entry));
}

ByteBudget::Stream::Stream(ByteBudget& budget, std::uint64_t packed, std::string entry)
    : m_budget(budget),
      m_packed(packed),
      m_entry(std::move(entry))
{
}

void ByteBudget::Stream::take(std::uint64_t count)
{
    const UnpackLimits& limits = m_budget.m_limits;
    m_out += count;
    m_budget.m_total += count;
    if (m_out > limits.stream || m_budget.m_total > limits.total) {
        throw DeckError(DeckError::TooLarge, ErrorCause{.file = m_entry});
    }
    // Compared as a product, so that a stream of zero packed bytes is a ratio like any other.
    if (m_out > limits.ratioFloor && m_out > m_packed * limits.ratio) {
        throw DeckError(DeckError::TooCompressed, ErrorCause{.file = m_entry});
    }
}

} // namespace sumire
