#pragma once

#include "book/MarkRecorder.h"
#include "book/QuizDirection.h"
#include "learning/RecordedAnswer.h"
#include "library/ProgramFolder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sumire {

class LearningRecord;
class Question;
class ReviewQueue;

// Writes the quiz's marked answers into the learning record. A record that cannot be written never stops the
// quiz: the first failure is told to the caller, once, and nothing more is recorded in this run.
class AnswerRecorder : public MarkRecorder {
public:
    // `record` is not owned and must outlive the recorder. The books whose marks come through recordMark() are
    // named by their keys in `folder`.
    explicit AnswerRecorder(LearningRecord& record, ProgramFolder folder = ProgramFolder("."));

    // Records the answer to question `index` of the book `key`; returns the message to show when the record has
    // just failed, nothing otherwise. Under review the answer moves the schedule of `review` on as well, which is
    // stored with the answer in one transaction.
    std::optional<std::string> record(const std::string& key, std::int32_t index, const Question& question,
                                      QuizDirection direction, bool right, ReviewQueue* review = nullptr) noexcept;
    // The schedule that the marks coming through recordMark() move on, as record() does with its `review`; null
    // for none. Not owned.
    void setReview(ReviewQueue* review) { m_review = review; }
    // The quiz's mark of question `index` of the book at `bookPath`, as record() takes it.
    std::optional<std::string> recordMark(const std::string& bookPath, std::int32_t index, const Question& question,
                                          QuizDirection direction, bool right) noexcept override;
    // Takes the last answer recorded here back out of the record, and the schedule of reviews back to before it.
    std::optional<std::string> takeBackMark(std::int32_t index, QuizDirection direction, bool right) noexcept override;
    bool stopped() const { return m_stopped; }

private:
    std::string stop(const std::string& why);

    LearningRecord& m_record;
    ProgramFolder m_folder;
    ReviewQueue* m_review = nullptr;
    // The book marked last and its key, which the next mark most likely needs again.
    std::string m_bookPath;
    std::string m_key;
    bool m_stopped = false;
    // The answers recorded in this run, the last one last, for taking them back.
    std::vector<RecordedAnswer> m_recorded;
};

} // namespace sumire
