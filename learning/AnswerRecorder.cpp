/*
 * Passes each marked answer to the learning record, together with the review schedule when there
 * is one. Marks from the quiz come in through recordMark(), which finds the book's key and calls
 * record(). Answers written are also kept in m_recorded, from which takeBackMark() undoes the
 * latest. Any failure caught goes through stop(), whose flag turns later calls into silent ones.
 */
#include "learning/AnswerRecorder.h"

#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/QuestionDigest.h"
#include "learning/ReviewQueue.h"

#include <new>

namespace sumire {

namespace {

constexpr const char* kGoingOn = "\nこれからの解答は記録せずに、出題を続けます。";
constexpr const char* kOutOfMemory = "メモリが不足したため、学習の記録を書き込めません。";

} // namespace

AnswerRecorder::AnswerRecorder(LearningRecord& record, ProgramFolder folder)
    : m_record(record),
      m_folder(std::move(folder))
{
}

std::optional<std::string> AnswerRecorder::recordMark(const std::string& bookPath, std::int32_t index,
                                                      const Question& question, QuizDirection direction,
                                                      bool right) noexcept
{
    try {
        // The key is looked up again only for another book or while none is held.
        if (bookPath != m_bookPath || m_key.empty()) {
            m_key = m_folder.bookKey(bookPath);
            m_bookPath = bookPath;
        }
    } catch (const std::bad_alloc&) {
        return stop(kOutOfMemory);
    }
    return record(m_key, index, question, direction, right, m_review);
}

std::optional<std::string> AnswerRecorder::record(const std::string& key, std::int32_t index, const Question& question,
                                                  QuizDirection direction, bool right, ReviewQueue* review) noexcept
{
    // Read once, so that the answer and the schedule carry the same time.
    const std::int64_t time = now();
    try {
        if (m_stopped) {
            // The queue still gets the answer after a failure, though nothing is written, so a
            // review can go on.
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
            // Reached only when add() has not thrown, so the queue does not hear of a store that
            // failed.
            review->stored();
        } else {
            m_record.add(answer);
        }
        // Kept only after the write, so that takeBackMark() finds no answer that the record lacks.
        m_recorded.push_back(answer);
        return std::nullopt;
    } catch (const LearningRecord::Error& error) {
        return stop(describe(error));
    } catch (const std::bad_alloc&) {
        return stop(kOutOfMemory);
    }
}

std::optional<std::string> AnswerRecorder::takeBackMark(std::int32_t index, QuizDirection direction,
                                                        bool right) noexcept
{
    if (m_stopped || m_recorded.empty()) {
        return std::nullopt;
    }
    // A copy, since pop_back() destroys the element while its values are still needed.
    const RecordedAnswer answer = m_recorded.back();
    // Only the last answer can be taken back, and only when it is the mark the caller means;
    // otherwise the record stays as it is and no message is given.
    if (answer.index != index || answer.direction != direction || answer.right != right) {
        return std::nullopt;
    }
    m_recorded.pop_back();
    try {
        m_record.takeBack(answer);
        // The reload reads the record, so it must come after the answer has left it.
        if (m_review && m_review->loaded()) {
            m_review->reload(m_record, answer.book);
        }
        return std::nullopt;
    } catch (const LearningRecord::Error& error) {
        return stop(describe(error));
    } catch (const std::bad_alloc&) {
        return stop(kOutOfMemory);
    }
}

// Nothing more is recorded in this run; the learner is told why, and that the quiz goes on.
std::string AnswerRecorder::stop(const std::string& why)
{
    m_stopped = true;
    return why + kGoingOn;
}

} // namespace sumire
