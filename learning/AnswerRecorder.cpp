#include "learning/AnswerRecorder.h"

#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/QuestionDigest.h"
#include "learning/ReviewQueue.h"

#include <new>

namespace sumire {

namespace {

constexpr const char* kGoingOn = "\nこれからの解答は記録せずに、出題を続けます。";

} // namespace

AnswerRecorder::AnswerRecorder(LearningRecord& record) : m_record(record) {}

std::optional<std::string> AnswerRecorder::record(const std::string& key, std::int32_t index, const Question& question,
                                                  QuizDirection direction, bool right, ReviewQueue* review) noexcept
{
    const std::int64_t time = now();
    try {
        if (m_stopped) {
            if (review) {
                review->answer(index, direction, right, time, false);
            }
            return std::nullopt;
        }
        const RecordedAnswer answer{time, localDay(time), key, index, QuestionDigest::of(question), direction, right};
        const ReviewQueue::Update update =
            review ? review->answer(index, direction, right, time) : ReviewQueue::Update{{}, false, false};
        if (update.store) {
            m_record.add(answer, update.cards, update.replaceAll, review->scheduler().model().retention());
            review->stored();
        } else {
            m_record.add(answer);
        }
        return std::nullopt;
    } catch (const LearningRecord::Error& error) {
        m_stopped = true;
        return error.describe() + kGoingOn;
    } catch (const std::bad_alloc&) {
        m_stopped = true;
        return std::string("メモリが不足したため、学習の記録を書き込めません。") + kGoingOn;
    }
}

} // namespace sumire
