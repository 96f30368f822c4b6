#pragma once

#include "book/IndexRecord.h"

#include <cstdint>
#include <memory>

namespace sumire {

// The conditions a quiz can ask by, in the order of the conditions dialog's buttons.
enum class ConditionKind : std::int32_t {
    All = 0,
    NotYetRight = 1,
    RightRate = 2,
    RightCount = 3,
    AskedCount = 4,
    // What the schedule of reviews says is due: the book's QuizQueue chooses, not the counts.
    Review = 5,
};

// Which questions qualify for the next pick. Each kind is a small class of its own; `threshold` is a
// percentage for RightRate and a count for RightCount and AskedCount, and `atMost` chooses "at most"
// over "more than". All arithmetic is unsigned 32-bit, products wrapping as they do in the files' type.
class QuizCondition {
public:
    virtual ~QuizCondition() = default;

    // A kind outside the table gives the starting condition: NotYetRight, 0, at most.
    static std::unique_ptr<QuizCondition> create(ConditionKind kind, std::uint32_t threshold, bool atMost);

    virtual bool accepts(const IndexRecord& record) const = 0;

    ConditionKind kind() const { return m_kind; }
    std::uint32_t threshold() const { return m_threshold; }
    bool atMost() const { return m_atMost; }
    void setLimit(std::uint32_t threshold, bool atMost);

protected:
    QuizCondition(ConditionKind kind, std::uint32_t threshold, bool atMost);
    // `value` against the threshold, in the chosen direction.
    bool withinLimit(std::uint32_t value) const;

private:
    ConditionKind m_kind;
    std::uint32_t m_threshold;
    bool m_atMost;
};

} // namespace sumire
