#pragma once

#include "book/MarkRecorder.h"
#include "book/QuizBook.h"
#include "book/QuizDirection.h"
#include "content/UrlOpener.h"
#include "speech/Speaker.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sumire {

// The learner's quiz: one question asked at a time from the book it holds, its answer shown when the
// learner checks it, the learner's mark counted, then the next question. Its methods are the learner's
// actions; the quiz screen calls them and shows what they return and the state they leave, and nothing
// here knows the screen.
class QuizSession {
public:
    enum class Stage {
        NoBook,      // no book open: nothing to ask
        Asking,      // a book open; the current question's first side is shown, if there is one yet
        AnswerShown, // the other side is shown below the first, waiting for the mark
        Marked,      // the answer was marked; the answer stays on screen until the next question
    };

    // One answer as the learner marked it: the book's only record of a mark, for whoever keeps one.
    struct Mark {
        std::int32_t index; // 0-based question number
        bool right;
        bool counted; // false when the range does not count answers
        // What the recorder had to tell of a counted mark it could not record.
        std::optional<std::string> recordFault;
    };

    // What the book has to tell the user goes to `notices`, which outlives the session.
    explicit QuizSession(NoticeSink& notices);

    // Each counted mark goes to `recorder` as well, which is not owned and must outlive the session; null for none.
    void setRecorder(MarkRecorder* recorder) { m_recorder = recorder; }

    // Closes any open book, then opens `path` with the range set to the whole book. No question is asked
    // until next(). Raises as QuizBook::open does, the session left without a book.
    void open(const std::string& path);
    // Writes the counts back; the session is left without a book.
    void close() noexcept;
    void setRange(const QuizRange& range);
    // The condition holds for every book opened later as well.
    void setCondition(ConditionKind kind, std::uint32_t threshold, bool atMost);

    // Asks the next question and returns it; it lives until the next call to next() or close(). A failure
    // (AllAsked once nothing in the range qualifies) leaves the session without a book and raises again.
    const Question& next();
    // The learner checks the answer: counts the question as asked and shows the answer. False, and
    // nothing done, unless a question is being asked.
    bool checkAnswer();
    // The learner marks the shown answer right or wrong: a right one is counted, and a counted mark recorded.
    // Nothing, and no mark, unless an answer is shown and not yet marked.
    std::optional<Mark> mark(bool right);
    // Takes back the last mark of this session, its counts, its record and its step of the schedule, and asks its
    // question again in the direction it was asked; repeatable back to the first mark since the book was opened.
    // Returns the mark taken back, with what the recorder had to tell; nothing when there is none. Raises as
    // next() does when the question cannot be read.
    std::optional<Mark> undo();
    bool canUndo() const { return !m_marks.empty(); }
    // What the learner is told when the quiz ends with nothing left to ask: `firstLine`, then the marks since the
    // book was opened, how many were right, the rate, and the time since then.
    std::string summary(const std::string& firstLine) const;
    // The same, after the seed conditions' end: all questions of the range asked.
    std::string summary() const;
    // The quiz's progress for the status line: 「残り N 問」 that qualify in the range, under Review 「復習 N ・ 新規
    // M」; empty without a book.
    std::string progress() const;
    // The clock of the time spent, in seconds; a steady clock unless a test sets another.
    void setClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

    // Plays the sound of `side` of the current question without waiting for its end. A side without a
    // recording reads its text out while speech is on, the speech made once for each question shown and kept
    // while it is shown. False when there is nothing to play; raises Sound::Error when it cannot be played and
    // Speaker::Error when the text cannot be spoken.
    bool playSound(Question::Side side);
    // Whether playSound has something to play for `side`.
    bool canPlay(Question::Side side) const;
    // Speech for the sides without a recording, at `speed` percent (Speaker); it holds for every book.
    void setSpeech(bool on, int speed);
    // Opens the URL of `side` of the current question; nothing when it has none. Raises Supple::Error.
    std::optional<UrlOpener::Result> openUrl(Question::Side side) const;

    // Which side of each question is shown first: the question side, or in reverse the answer side, the other
    // being shown on checking. Counting and the choice of the next question are the same either way. Set it
    // between questions: it holds from the next question on.
    void setDirection(QuizDirection direction);
    QuizDirection direction() const { return m_direction; }
    Question::Side firstSide() const;
    Question::Side secondSide() const;

    Stage stage() const;
    bool answerShown() const;
    // The side on screen last: the second once it has been shown, the first before.
    Question::Side lastShownSide() const;
    // `side` of the question asked, or null while none is: valid until the next call to next() or close().
    const QuestionSide* shown(Question::Side side) const;
    const QuizBook& book() const { return m_book; }
    // The book for reading more of it than the quiz shows (the statistics window reads its texts).
    QuizBook& book() { return m_book; }

private:
    void forgetSpeech() noexcept;

    QuizBook m_book;
    std::string m_path;
    MarkRecorder* m_recorder = nullptr;
    bool m_speaks = false;
    int m_speechSpeed = Speaker::kNormalSpeed;
    // The speech of each side of the question shown, once made: question side, then answer side.
    std::array<std::unique_ptr<Sound>, 2> m_speech;
    // The marks since the book was opened, the last one last, with the direction each was asked in.
    std::vector<std::pair<Mark, QuizDirection>> m_marks;
    std::function<std::int64_t()> m_clock;
    std::int64_t m_openedAt = 0;
    Stage m_stage = Stage::NoBook;
    QuizDirection m_direction = QuizDirection::Forward;
    QuizDirection m_nextDirection = QuizDirection::Forward;
};

} // namespace sumire
