/*
 * Speaks the texts of a book's sides and stores the results as their sounds. One loop reads each
 * question, picks the wanted sides and gathers their speech in memory; a single changeSides call
 * then stores it all. An exception in the loop therefore leaves the book unchanged.
 */
#include "book/BookSpeech.h"

#include <vector>

namespace sumire {

namespace {

const char* const kMessages[] = {
    "読み上げの音声が多すぎるため、一度には保存できません。問題側と答え側を分けて保存してください。",
};

bool includes(BookSpeech::Sides sides, Question::Side side)
{
    // For a single side both comparisons must agree: Sides::Answer with Side::Answer gives false
    // == false, so true.
    return sides == BookSpeech::Sides::Both ||
           (sides == BookSpeech::Sides::Question) == (side == Question::Side::Question);
}

} // namespace

const char* messageOf(BookSpeech::Code code)
{
    return messageIn(kMessages, code);
}

std::size_t BookSpeech::speak(EditBook& book, const Speaker& speaker, Sides sides, bool all, NoticeSink& notices,
                              const Progress& progress, std::size_t limit)
{
    std::size_t unspeakable = 0;
    std::size_t bytes = 0;
    // Each new sound in a side of its own, which the change stores.
    std::vector<std::unique_ptr<QuestionSide>> spoken;
    // Each change points to a side owned by `spoken`, which must outlive the changeSides call;
    // when that vector grows, the owners move but the sides stay put.
    std::vector<EditBook::SideChange> changes;
    for (std::int32_t i = 0; i < book.count(); ++i) {
        Question question;
        book.readQuestion(i, question, Book::Pictures::Measured);
        for (const Question::Side side : {Question::Side::Question, Question::Side::Answer}) {
            const QuestionSide& content = question.side(side);
            if (!includes(sides, side) || !content.hasText() || (content.hasSound() && !all)) {
                continue;
            }
            auto made = std::make_unique<QuestionSide>();
            try {
                made->sound = std::make_unique<Sound>(speaker.speak(content.text->text()));
            } catch (const Speaker::Error& error) {
                if (error.kind() != Speaker::NothingToSay) {
                    throw;
                }
                ++unspeakable;
                continue;
            }
            bytes += made->sound->size();
            // Checked after the sound is made, so memory can pass the limit by one sound; a total
            // equal to the limit is accepted.
            if (bytes > limit) {
                throw Error(TooMuchSpeech);
            }
            changes.push_back({i, side, made.get()});
            spoken.push_back(std::move(made));
        }
        progress(static_cast<std::size_t>(i) + 1);
    }
    book.changeSides(DataFile::Sounds, std::move(changes));
    if (unspeakable > 0) {
        notices.tell({Notice::Kind::Caution,
                      std::to_string(unspeakable) + " 面は読み上げる文字がないため、音声を付けませんでした。"});
    }
    return spoken.size();
}

} // namespace sumire
