/*
 * Checks which right and asked counts a quiz condition accepts, and what is created for an unknown
 * kind. A table drives the first test: each row creates a condition and asks it about one pair of
 * counts.
 */
#include "book/QuizCondition.h"

#include "support/IndexFile.h"

#include <gtest/gtest.h>

using namespace sumire;
using sumire::test::counts;

namespace {

} // namespace

// With atMost the value may equal the threshold; without it, it must be greater. So each count
// passes exactly one of the two directions at the same threshold.
TEST(QuizConditionTest, EachKindAcceptsByItsRow)
{
    struct Case {
        ConditionKind kind;
        std::uint32_t threshold;
        bool atMost;
        std::uint32_t right;
        std::uint32_t asked;
        bool accepted;
    };
    // All and NotYetRight ignore threshold and direction. RightRate compares right * 100 with
    // threshold * asked in 32 bits instead of dividing, so rows with huge counts fix the wrapped
    // results: 1 of 2^31 at 100 percent compares 100 with 0 and is refused.
    const Case cases[] = {
        {ConditionKind::All, 0, true, 9, 9, true},
        {ConditionKind::All, 0, false, 0, 0, true},
        {ConditionKind::NotYetRight, 5, false, 0, 7, true},
        {ConditionKind::NotYetRight, 5, true, 1, 7, false},
        // 2 of 3: 200 > 198 at 66 percent, 200 <= 201 at 67.
        {ConditionKind::RightRate, 66, true, 2, 3, false},
        {ConditionKind::RightRate, 67, true, 2, 3, true},
        {ConditionKind::RightRate, 66, false, 2, 3, true},
        {ConditionKind::RightRate, 67, false, 2, 3, false},
        {ConditionKind::RightRate, 50, true, 1, 2, true},
        {ConditionKind::RightRate, 50, false, 1, 2, false},
        // Never asked: qualifies whatever the threshold and direction.
        {ConditionKind::RightRate, 0, true, 0, 0, true},
        {ConditionKind::RightRate, 100, false, 0, 0, true},
        {ConditionKind::RightRate, 0, false, 5, 0, true},
        // The products wrap at 2^32: 50,000,000 * 100 is 705,032,704, below 20 * 50,000,000 = 1e9.
        {ConditionKind::RightRate, 20, true, 50000000, 50000000, true},
        {ConditionKind::RightRate, 20, false, 50000000, 50000000, false},
        // 100 * 2^31 wraps to 0 on the threshold side.
        {ConditionKind::RightRate, 100, true, 1, 0x80000000u, false},
        {ConditionKind::RightCount, 0, false, 0, 4, false},
        {ConditionKind::RightCount, 0, false, 1, 4, true},
        {ConditionKind::RightCount, 3, true, 3, 4, true},
        {ConditionKind::RightCount, 3, true, 4, 4, false},
        {ConditionKind::RightCount, 0xFFFFFFFFu, false, 0xFFFFFFFFu, 0, false},
        {ConditionKind::AskedCount, 2, true, 9, 2, true},
        {ConditionKind::AskedCount, 2, true, 0, 3, false},
        {ConditionKind::AskedCount, 2, false, 0, 3, true},
        {ConditionKind::AskedCount, 2, false, 0, 2, false},
    };
    for (const Case& c : cases) {
        const auto condition = QuizCondition::create(c.kind, c.threshold, c.atMost);
        EXPECT_EQ(condition->kind(), c.kind);
        EXPECT_EQ(condition->accepts(counts(c.right, c.asked)), c.accepted)
            << static_cast<int>(c.kind) << " " << c.threshold << " " << c.atMost << " " << c.right << "/" << c.asked;
    }
}

// The passed threshold and direction, 40 and false, are dropped together with the unknown kind;
// keeping them would give a mixture nobody chose.
TEST(QuizConditionTest, UnknownKindGivesTheStartingCondition)
{
    for (const std::int32_t kind : {-1, 6, 1000}) {
        const auto condition = QuizCondition::create(static_cast<ConditionKind>(kind), 40, false);
        EXPECT_EQ(condition->kind(), ConditionKind::NotYetRight);
        EXPECT_EQ(condition->threshold(), 0u);
        EXPECT_TRUE(condition->atMost());
    }
}
