#include "learning/AnswerRecorder.h"

#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/QuestionDigest.h"

#include <new>

namespace sumire {

namespace {

constexpr const char* kGoingOn = "\nこれからの解答は記録せずに、出題を続けます。";

} // namespace

AnswerRecorder::AnswerRecorder(LearningRecord& record) : m_record(record) {}

std::optional<std::string> AnswerRecorder::record(const std::string& key, std::int32_t index, const Question& question,
                                                  QuizDirection direction, bool right) noexcept
{
    if (m_stopped) {
        return std::nullopt;
    }
    try {
        const std::int64_t time = now();
        m_record.add({time, localDay(time), key, index, QuestionDigest::of(question), direction, right});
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
