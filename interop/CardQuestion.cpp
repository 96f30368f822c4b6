/*
 * Turns one card into the two texts of a question. The note's fields, with the tags, type and deck
 * added, fill the template of each side; the result loses its sound tags, then its HTML, and is
 * folded to cp932. The question is made first, and an empty one ends the work before the answer is
 * rendered. Both sides share one fold and one record of changes, and a card that fails gives no
 * texts, only a fault.
 */
#include "interop/CardQuestion.h"

#include "content/Text.h"
#include "content/Utf8.h"
#include "import/LineBreaks.h"
#include "interop/CardTemplate.h"
#include "interop/HtmlText.h"

namespace sumire {

namespace {

constexpr std::size_t kNoteNameLength = 20;

// Gives one more field than there are separators, so an empty string yields one empty field and
// front() is always valid. The fields are views into the argument, which must outlive them.
std::vector<std::string_view> fieldsOf(std::string_view joined)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = joined.find('\x1f', start);
        fields.push_back(joined.substr(start, end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// The levels {"日本語", "コア"} become "日本語::コア".
std::string joined(const std::vector<std::string>& levels)
{
    std::string name;
    for (const std::string& level : levels) {
        name += (name.empty() ? "" : "::") + level;
    }
    return name;
}

// Takes off spaces only: " n5 verb " becomes "n5 verb", and a text of nothing but spaces becomes
// empty.
std::string trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(' ');
    return start == std::string_view::npos ? std::string()
                                           : std::string(text.substr(start, text.find_last_not_of(' ') - start + 1));
}

// `[sound:name]` plays a sound where the card stands: no text, and the first one the side's sound.
std::string withoutSounds(std::string html, std::string& sound)
{
    std::size_t pos = 0;
    while ((pos = html.find("[sound:", pos)) != std::string::npos) {
        const std::size_t close = html.find(']', pos);
        // A tag that is never closed stays in the text and ends the search.
        if (close == std::string::npos) {
            break;
        }
        if (sound.empty()) {
            // The 7 is the length of "[sound:". In "犬[sound:a.mp3][sound:b.mp3]" the sound becomes
            // a.mp3, and both tags go, leaving "犬".
            sound = html.substr(pos + 7, close - pos - 7);
        }
        // The position stays put, because the text after the tag has moved up to it.
        html.erase(pos, close + 1 - pos);
    }
    return html;
}

// The side's text in cp932 with CR LF line breaks; its first picture and sound through `picture` and `sound`.
std::string sideOf(const std::string& html, Cp932Fold& fold, CardQuestion::Texts& texts, std::string& picture,
                   std::string& sound)
{
    HtmlText::Read read = HtmlText::read(withoutSounds(html, sound));
    picture = std::move(read.firstPicture);
    return LineBreaks::toCrLf(fold.fold(read.text, texts.changes));
}

} // namespace

std::optional<CardQuestion::Texts> CardQuestion::of(const AnkiCollection::Card& card,
                                                    const AnkiCollection::NoteType& type,
                                                    const std::vector<std::string>& deck, Cp932Fold& fold, Fault& fault)
{
    // A cloze note type has one template, and each card asks one cloze number of it.
    const auto found = type.cloze ? type.templates.begin() : type.templates.find(card.ordinal);
    // Also met by a cloze type that has no template at all.
    if (found == type.templates.end()) {
        fault = Fault::NoTemplate;
        return std::nullopt;
    }
    CardTemplate::Fields fields;
    const std::vector<std::string_view> values = fieldsOf(card.fields);
    for (std::size_t i = 0; i < type.fields.size(); ++i) {
        // A note with fewer values than its type has fields gets empty ones for the rest; surplus
        // values are dropped.
        fields.emplace(type.fields[i], i < values.size() ? std::string(values[i]) : std::string());
    }
    fields.emplace("Tags", trimmed(card.tags));
    fields.emplace("Type", type.name);
    fields.emplace("Deck", joined(deck));
    fields.emplace("Subdeck", deck.empty() ? std::string() : deck.back());
    // Ordinals count from 0 and cloze numbers from 1, so ordinal 0 asks c1; 0 is left to mean no
    // cloze.
    const int cloze = type.cloze ? static_cast<int>(card.ordinal + 1) : 0;
    Texts texts;
    texts.question = sideOf(CardTemplate::render(found->second.question, {fields, CardTemplate::Side::Question, cloze}),
                            fold, texts, texts.questionPicture, texts.questionSound);
    // A picture or a sound alone is enough of a question. An empty answer, by contrast, raises no
    // fault.
    if (texts.question.empty() && texts.questionPicture.empty() && texts.questionSound.empty()) {
        fault = Fault::EmptyQuestion;
        return std::nullopt;
    }
    texts.answer = sideOf(CardTemplate::render(found->second.answer, {fields, CardTemplate::Side::Answer, cloze}), fold,
                          texts, texts.answerPicture, texts.answerSound);
    // A text is kept with its terminating zero byte.
    if (texts.question.size() + 1 > Text::kMaxSize || texts.answer.size() + 1 > Text::kMaxSize) {
        // The size is that of the finished cp932 text, where a line break counts as two bytes.
        fault = Fault::TooLong;
        return std::nullopt;
    }
    fault = Fault::None;
    return texts;
}

std::string CardQuestion::noteName(const AnkiCollection::Card& card)
{
    const std::string plain = HtmlText::line(fieldsOf(card.fields).front());
    const std::string_view shown = Utf8::firstCharacters(plain, kNoteNameLength);
    // Both sizes are in bytes, and the shown part is shorter only when something was cut: a name
    // of exactly 20 characters gets no ellipsis.
    return std::string(shown) + (shown.size() < plain.size() ? "…" : "");
}

} // namespace sumire
