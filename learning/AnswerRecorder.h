#pragma once

#include "book/QuizDirection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sumire {

class LearningRecord;
class Question;
class ReviewQueue;

// Writes the quiz's marked answers into the learning record. A record that cannot be written never stops the
// quiz: the first failure is told to the caller, once, and nothing more is recorded in this run.
class AnswerRecorder {
public:
    // `record` is not owned and must outlive the recorder.
    explicit AnswerRecorder(LearningRecord& record);

    // Records the answer to question `index` of the book `key`; returns the message to show when the record has
    // just failed, nothing otherwise. Under review the answer moves the schedule of `review` on as well, which is
    // stored with the answer in one transaction.
    std::optional<std::string> record(const std::string& key, std::int32_t index, const Question& question,
                                      QuizDirection direction, bool right, ReviewQueue* review = nullptr) noexcept;
    bool stopped() const { return m_stopped; }

private:
    LearningRecord& m_record;
    bool m_stopped = false;
};

} // namespace sumire
