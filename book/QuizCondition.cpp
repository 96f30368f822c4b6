/*
 * Decides from a question's asked and right counts whether it qualifies to be asked. create()
 * turns a kind into one of the small classes below, which callers use only through QuizCondition.
 * The threshold and direction live in the base class, so setLimit() can change them in place, and
 * the next accepts() call follows the new values. Kinds that do not depend on a limit still carry
 * one.
 */
#include "book/QuizCondition.h"

namespace sumire {

namespace {

class AllCondition : public QuizCondition {
public:
    AllCondition(std::uint32_t threshold, bool atMost) : QuizCondition(ConditionKind::All, threshold, atMost) {}
    bool accepts(const IndexRecord&) const override { return true; }
};

// Looks only at the right count: a question asked many times still qualifies until its first right
// answer, whatever the threshold and direction are.
class NotYetRightCondition : public QuizCondition {
public:
    NotYetRightCondition(std::uint32_t threshold, bool atMost)
        : QuizCondition(ConditionKind::NotYetRight, threshold, atMost)
    {
    }
    bool accepts(const IndexRecord& record) const override { return record.rightCount == 0; }
};

// The rate is compared as cross products, never as a fraction, so there is no rounding; a question never
// asked has no rate and always qualifies.
class RightRateCondition : public QuizCondition {
public:
    RightRateCondition(std::uint32_t threshold, bool atMost)
        : QuizCondition(ConditionKind::RightRate, threshold, atMost)
    {
    }
    bool accepts(const IndexRecord& record) const override
    {
        if (record.askedCount == 0) {
            return true;
        }
        // Compares right / asked with threshold / 100, both sides multiplied out. With 2 right of
        // 3 asked and threshold 66, rate is 200 and limit is 198, so "at most" refuses the
        // question and "more than" accepts it.
        const std::uint32_t rate = record.rightCount * 100u;
        const std::uint32_t limit = threshold() * record.askedCount;
        return atMost() ? rate <= limit : rate > limit;
    }
};

class RightCountCondition : public QuizCondition {
public:
    RightCountCondition(std::uint32_t threshold, bool atMost)
        : QuizCondition(ConditionKind::RightCount, threshold, atMost)
    {
    }
    bool accepts(const IndexRecord& record) const override { return withinLimit(record.rightCount); }
};

class AskedCountCondition : public QuizCondition {
public:
    AskedCountCondition(std::uint32_t threshold, bool atMost)
        : QuizCondition(ConditionKind::AskedCount, threshold, atMost)
    {
    }
    bool accepts(const IndexRecord& record) const override { return withinLimit(record.askedCount); }
};

// Every question may be due; which one is asked, the schedule of reviews decides.
class ReviewCondition : public QuizCondition {
public:
    ReviewCondition(std::uint32_t threshold, bool atMost) : QuizCondition(ConditionKind::Review, threshold, atMost) {}
    bool accepts(const IndexRecord&) const override { return true; }
};

} // namespace

QuizCondition::QuizCondition(ConditionKind kind, std::uint32_t threshold, bool atMost)
    : m_kind(kind),
      m_threshold(threshold),
      m_atMost(atMost)
{
}

std::unique_ptr<QuizCondition> QuizCondition::create(ConditionKind kind, std::uint32_t threshold, bool atMost)
{
    switch (kind) {
    case ConditionKind::All:
        return std::make_unique<AllCondition>(threshold, atMost);
    case ConditionKind::NotYetRight:
        return std::make_unique<NotYetRightCondition>(threshold, atMost);
    case ConditionKind::RightRate:
        return std::make_unique<RightRateCondition>(threshold, atMost);
    case ConditionKind::RightCount:
        return std::make_unique<RightCountCondition>(threshold, atMost);
    case ConditionKind::AskedCount:
        return std::make_unique<AskedCountCondition>(threshold, atMost);
    case ConditionKind::Review:
        return std::make_unique<ReviewCondition>(threshold, atMost);
    }
    // Reached when kind holds a number that no enumerator names, which a cast from an integer can
    // produce.
    return std::make_unique<NotYetRightCondition>(0, true);
}

void QuizCondition::setLimit(std::uint32_t threshold, bool atMost)
{
    m_threshold = threshold;
    m_atMost = atMost;
}

// The two directions are exact complements, so a value passes in just one of them: with threshold
// 3, "at most" takes 0 to 3 and "more than" takes 4 and up.
bool QuizCondition::withinLimit(std::uint32_t value) const
{
    return m_atMost ? value <= m_threshold : value > m_threshold;
}

} // namespace sumire
