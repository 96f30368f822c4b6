/*
 * Runs a quiz as a small state machine over one QuizBook: next() leads to Asking, checkAnswer() to
 * AnswerShown, mark() to Marked, and undo() back to Asking. An action called at the wrong stage
 * returns false or nothing and changes nothing. Marks pile up in m_marks from opening to closing;
 * undo() pops them and summary() counts them. Speech made for a question is kept until another
 * question is asked, the speech settings change or the session closes.
 */
#include "book/QuizSession.h"

#include <algorithm>
#include <chrono>

namespace sumire {

namespace {

// A steady clock does not jump when the system time is changed. Its starting point is arbitrary,
// so only the difference between two readings means something.
std::int64_t steadySeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

QuizSession::QuizSession(NoticeSink& notices) : m_book(notices) {}

void QuizSession::open(const std::string& path)
{
    // Clears the old marks and speech and sets NoBook first, so that a failed open leaves no trace
    // of the previous quiz on stage.
    close();
    m_book.open(path);
    m_path = path;
    m_stage = Stage::Asking;
    m_openedAt = m_clock ? m_clock() : steadySeconds();
}

void QuizSession::close() noexcept
{
    forgetSpeech();
    m_book.close();
    m_marks.clear();
    m_stage = Stage::NoBook;
    m_direction = m_nextDirection;
}

void QuizSession::setRange(const QuizRange& range)
{
    m_book.setRange(range);
}

void QuizSession::setCondition(ConditionKind kind, std::uint32_t threshold, bool atMost)
{
    m_book.setCondition(kind, threshold, atMost);
}

const Question& QuizSession::next()
{
    // The chosen direction takes effect here, before the pick, because the queue chooses by
    // direction.
    m_direction = m_nextDirection;
    forgetSpeech();
    try {
        const Question& question = m_book.next(m_direction);
        m_stage = Stage::Asking;
        return question;
    } catch (...) {
        // The book has closed itself.
        m_stage = Stage::NoBook;
        throw;
    }
}

bool QuizSession::checkAnswer()
{
    // Right after opening, the stage is already Asking but no question has been read, which the
    // index of -1 tells.
    if (m_stage != Stage::Asking || m_book.currentIndex() == -1) {
        return false;
    }
    m_book.countAsked();
    m_stage = Stage::AnswerShown;
    return true;
}

std::optional<QuizSession::Mark> QuizSession::mark(bool right)
{
    if (m_stage != Stage::AnswerShown) {
        return std::nullopt;
    }
    if (right) {
        m_book.countRight();
    }
    m_stage = Stage::Marked;
    // Keeps whether the mark was counted at this moment, so that undo() reverses only what was
    // really added, even if the range has been changed since.
    Mark mark{m_book.currentIndex(), right, m_book.range().counting, std::nullopt};
    if (mark.counted && m_recorder != nullptr) {
        mark.recordFault = m_recorder->recordMark(m_path, mark.index, m_book.current(), m_direction, right);
    }
    // Uncounted marks are kept too, so they appear in summary() and can be undone.
    m_marks.emplace_back(mark, m_direction);
    return mark;
}

std::optional<QuizSession::Mark> QuizSession::undo()
{
    if (m_marks.empty() || m_stage == Stage::NoBook) {
        return std::nullopt;
    }
    // Copied, not referenced, because pop_back() destroys the element.
    auto [mark, direction] = m_marks.back();
    m_marks.pop_back();
    // Drops the fault from recording, so the returned mark carries only what taking it back had to
    // tell.
    mark.recordFault.reset();
    if (mark.counted) {
        m_book.uncount(mark.index, mark.right);
        if (m_recorder != nullptr) {
            mark.recordFault = m_recorder->takeBackMark(mark.index, direction, mark.right);
        }
    }
    forgetSpeech();
    // Only the current direction goes back to that of the mark; m_nextDirection is untouched, so
    // the following next() uses the learner's choice again.
    m_direction = direction;
    try {
        m_book.askAgain(mark.index);
    } catch (...) {
        m_stage = Stage::NoBook;
        m_marks.clear();
        throw;
    }
    m_stage = Stage::Asking;
    return mark;
}

std::string QuizSession::summary(const std::string& firstLine) const
{
    const auto answered = static_cast<std::int64_t>(m_marks.size());
    const auto right = std::count_if(m_marks.begin(), m_marks.end(), [](const auto& mark) { return mark.first.right; });
    // Held at zero in case a clock set from outside runs backwards.
    const std::int64_t seconds = std::max<std::int64_t>((m_clock ? m_clock() : steadySeconds()) - m_openedAt, 0);
    std::string text = firstLine + "\n解答 " + std::to_string(answered) + " 問、正解 " + std::to_string(right) + " 問";
    if (answered > 0) {
        // Adding half the divisor rounds to the nearest percent: 2 right of 3 gives (200 + 1) / 3
        // = 67. The check above avoids dividing by zero.
        text += " (正解率 " + std::to_string((right * 100 + answered / 2) / answered) + "%)";
    }
    text += "\n時間 ";
    if (seconds >= 3600) {
        text += std::to_string(seconds / 3600) + " 時間 ";
    }
    // Minutes are taken modulo 60 because whole hours were written above: 3725 seconds give 1
    // hour, 2 minutes, 5 seconds.
    return text + std::to_string(seconds / 60 % 60) + " 分 " + std::to_string(seconds % 60) + " 秒";
}

std::string QuizSession::summary() const
{
    return summary(describe(Book::Error(Book::AllAsked)));
}

std::string QuizSession::progress() const
{
    if (m_stage == Stage::NoBook || !m_book.isOpen()) {
        return {};
    }
    const QuizQueue::Left left = m_book.left(m_direction);
    if (m_book.condition().kind() == ConditionKind::Review) {
        return "復習 " + std::to_string(left.due) + " ・ 新規 " + std::to_string(left.fresh);
    }
    return "残り " + std::to_string(left.due) + " 問";
}

bool QuizSession::playSound(Question::Side side)
{
    const QuestionSide* current = shown(side);
    if (current == nullptr) {
        return false;
    }
    if (current->hasSound()) {
        current->sound->Play(false);
        return true;
    }
    // With no recording on this side, this comes down to speech being on and the side having text.
    if (!canPlay(side)) {
        return false;
    }
    std::unique_ptr<Sound>& speech = m_speech[side == Question::Side::Question ? 0 : 1];
    if (!speech) {
        // The slot is filled only when speaking succeeds, so after an error the next call tries
        // again.
        speech = std::make_unique<Sound>(Speaker(m_speechSpeed).speak(current->text->text()));
    }
    speech->Play(false);
    return true;
}

bool QuizSession::canPlay(Question::Side side) const
{
    const QuestionSide* current = shown(side);
    return current != nullptr && (current->hasSound() || (m_speaks && current->hasText()));
}

void QuizSession::setSpeech(bool on, int speed)
{
    // Kept speech was made at the old speed, so a change discards it; unchanged settings leave it
    // alone.
    if (on != m_speaks || speed != m_speechSpeed) {
        forgetSpeech();
    }
    m_speaks = on;
    m_speechSpeed = speed;
}

// Clearing a sound stops it first, so none plays from freed memory.
void QuizSession::forgetSpeech() noexcept
{
    for (std::unique_ptr<Sound>& speech : m_speech) {
        speech.reset();
    }
}

std::optional<UrlOpener::Result> QuizSession::openUrl(Question::Side side) const
{
    const QuestionSide* current = shown(side);
    if (current == nullptr || !current->supple || !current->supple->HasUrl()) {
        return std::nullopt;
    }
    return current->supple->OpenUrl();
}

QuizSession::Stage QuizSession::stage() const
{
    return m_stage;
}

bool QuizSession::answerShown() const
{
    return m_stage == Stage::AnswerShown || m_stage == Stage::Marked;
}

Question::Side QuizSession::lastShownSide() const
{
    return answerShown() ? secondSide() : firstSide();
}

void QuizSession::setDirection(QuizDirection direction)
{
    m_nextDirection = direction;
    // With a book open, the current question keeps the sides it was asked with; without one there
    // is nothing to disturb, so the choice shows at once.
    if (m_stage == Stage::NoBook) {
        m_direction = direction;
    }
}

Question::Side QuizSession::firstSide() const
{
    return m_direction == QuizDirection::Reverse ? Question::Side::Answer : Question::Side::Question;
}

Question::Side QuizSession::secondSide() const
{
    return m_direction == QuizDirection::Reverse ? Question::Side::Question : Question::Side::Answer;
}

const QuestionSide* QuizSession::shown(Question::Side side) const
{
    if (m_stage == Stage::NoBook || m_book.currentIndex() == -1) {
        return nullptr;
    }
    return &m_book.current().side(side);
}

} // namespace sumire
