/*
 * Keeps one question under edit at a time and turns the editor's actions into changes to an open
 * book. The mode decides where the edits land: in m_composed while composing, or in the book's
 * selected question while changing, and current() and question() make that choice for the other
 * methods. Loading, removing and typing mark the session as edited, and replaced contents also set
 * bits in the question's change mask. save() puts the typed texts and URLs in last, hands the
 * question to the book and, once that succeeds, starts an empty one through compose().
 */
#include "book/EditSession.h"

#include "content/ContentFile.h"
#include "content/UrlRule.h"
#include "platform/posix/Directory.h"
#include "platform/posix/File.h"

namespace sumire {

namespace {

// The question side is slot 0 and the answer side slot 1, in m_hasText and in the Typed arrays
// alike, so callers of save() must fill theirs in that order.
std::size_t indexOf(Question::Side side)
{
    return side == Question::Side::Question ? 0 : 1;
}

// A text that is present but starts with the terminating zero counts as empty.
bool holdsText(const QuestionSide& side)
{
    return side.hasText() && side.text->text()[0] != '\0';
}

} // namespace

EditSession::EditSession(NoticeSink& notices) : m_book(notices) {}

void EditSession::open(const std::string& path)
{
    close();
    m_book.open(path);
    // Set only after the book has opened: when that raises, the path stays empty from close().
    m_path = path;
    m_ended = false;
}

void EditSession::close() noexcept
{
    compose();
    m_book.close();
    m_path.clear();
}

// Files that cannot be written make the exclusive open fail as if the index were missing.
bool EditSession::cannotBeWritten(const Book::Error& error, const std::string& path)
{
    return error.kind() == Book::IndexNotFound && Directory::status(path) && !File::writable(path);
}

bool EditSession::openStored(std::int32_t index)
{
    // Runs before the selection, so that a question that cannot be read, or any other error,
    // leaves the session composing with empty fields.
    compose();
    try {
        m_book.select(index).changeMask = 0;
    } catch (const Book::Error& error) {
        if (Book::isContentInvalid(error.kind())) {
            return false;
        }
        throw;
    }
    m_mode = Mode::Changing;
    const EditQuestion& stored = m_book.editQuestion();
    // Taken from the stored texts because editText() reports only a side that was typed into. With
    // both texts stored, replacing just a picture is then enough for canSave().
    m_hasText = {holdsText(stored.questionSide), holdsText(stored.answerSide)};
    return true;
}

void EditSession::editText(Question::Side side, bool empty)
{
    m_hasText[indexOf(side)] = !empty;
    noteEdit();
}

void EditSession::editUrl()
{
    noteEdit();
}

void EditSession::loadImage(Question::Side side, const std::string& path)
{
    // Loaded before the question is touched, so a file that raises leaves the old picture, the
    // mask and the edited flag as they were.
    std::unique_ptr<Image> loaded = ContentFile::image(path);
    EditQuestion& question = current();
    question.side(side).image = std::move(loaded);
    question.changeMask |= EditQuestion::changeBit(DataFile::Images, side);
    noteEdit();
}

void EditSession::loadSound(Question::Side side, const std::string& path)
{
    setSound(side, std::move(*ContentFile::sound(path)));
}

void EditSession::setSound(Question::Side side, Sound sound)
{
    EditQuestion& question = current();
    question.side(side).sound = std::make_unique<Sound>(std::move(sound));
    question.changeMask |= EditQuestion::changeBit(DataFile::Sounds, side);
    noteEdit();
}

bool EditSession::removeContent(Question::Side side, DataFile kind)
{
    EditQuestion& question = current();
    QuestionSide& content = question.side(side);
    if (!content.has(kind)) {
        return false;
    }
    // Expects a picture or a recording: every kind other than Images drops the sound.
    if (kind == DataFile::Images) {
        content.image.reset();
    } else {
        content.sound.reset();
    }
    question.changeMask |= EditQuestion::changeBit(kind, side);
    noteEdit();
    return true;
}

void EditSession::save(const std::array<Typed, 2>& typed)
{
    EditQuestion& question = current();
    for (const Question::Side side : {Question::Side::Question, Question::Side::Answer}) {
        const Typed& fields = typed[indexOf(side)];
        QuestionSide& content = question.side(side);
        auto text = std::make_unique<Text>();
        text->Set(fields.text.c_str());
        // An unchanged text is not written again.
        if (!content.text || !content.text->IsEqual(*text)) {
            content.text = std::move(text);
            // Bits are only added here. After a failed save the new text is already in the
            // question and compares equal on the next try, but its bit is still set from the
            // first.
            question.changeMask |= EditQuestion::changeBit(DataFile::Texts, side);
        }
        // The URL is rebuilt on every save and its bit set even when it is the same; an empty
        // field leaves the side without one. From a mask of 0, changing only the question's text
        // gives 0x01 + 0x40 + 0x80 = 0xC1.
        content.supple.reset();
        if (!fields.url.empty()) {
            content.supple = std::make_unique<Supple>();
            content.supple->Set(fields.url.c_str());
        }
        question.changeMask |= EditQuestion::changeBit(DataFile::Supple, side);
    }
    runEdit([&] {
        if (m_mode == Mode::Changing) {
            m_book.change();
        } else {
            m_book.add(question);
        }
    });
    // Reached only when the book raised nothing, which is how a failed save keeps the fields.
    compose();
}

std::vector<std::string> EditSession::warningsBeforeSaving(const std::array<Typed, 2>& typed) const
{
    std::vector<std::string> warnings;
    for (const Question::Side side : {Question::Side::Question, Question::Side::Answer}) {
        const std::string_view url = UrlRule::stored(typed[indexOf(side)].url);
        const Supple* stored = question().side(side).supple.get();
        // A URL equal to the one the question already holds gives no warning, so only newly typed
        // ones do.
        if (stored != nullptr && stored->url() == url) {
            continue;
        }
        if (std::optional<std::string> warning = UrlRule::notOpenedWarning(url)) {
            warnings.push_back(std::move(*warning));
        }
    }
    return warnings;
}

void EditSession::discard()
{
    compose();
}

void EditSession::remove(std::int32_t index)
{
    // Saving the changes first ends the book's selection; the question is deleted all the same, and its
    // contents need not be read for that.
    runEdit([&] {
        if (m_book.editIndex() != index) {
            m_book.selectUnread(index);
        }
        m_book.remove();
    });
}

// After a change or a removal that failed, the files may no longer match the index.
template <typename Edit> void EditSession::runEdit(Edit&& edit)
{
    try {
        edit();
    } catch (const Book::Error& error) {
        // The error is noted and passed on; a later open() that succeeds clears the flag.
        m_ended = error.kind() == Book::Code::ChangeFailed || error.kind() == Book::Code::RemoveFailed;
        throw;
    }
}

bool EditSession::playSound(Question::Side side) const
{
    const QuestionSide& content = question().side(side);
    if (!content.hasSound()) {
        return false;
    }
    content.sound->Play(false);
    return true;
}

UrlOpener::Result EditSession::openUrl(const std::string& url)
{
    return UrlOpener::instance().open(url);
}

bool EditSession::canSave() const
{
    return m_edited && m_hasText[0] && m_hasText[1];
}

EditSession::Pending EditSession::pending() const
{
    if (!m_edited) {
        return Pending::Nothing;
    }
    // A picture loaded into a new question without texts is an edit, yet Unsavable, since both
    // sides need text.
    return canSave() ? Pending::Savable : Pending::Unsavable;
}

const EditQuestion& EditSession::question() const
{
    return m_mode == Mode::Changing ? m_book.editQuestion() : m_composed;
}

EditQuestion& EditSession::current()
{
    return m_mode == Mode::Changing ? m_book.editQuestion() : m_composed;
}

std::int32_t EditSession::changingIndex() const
{
    return m_mode == Mode::Changing ? m_book.editIndex() : -1;
}

void EditSession::noteEdit()
{
    m_edited = true;
}

void EditSession::compose()
{
    // Leaves m_ended alone, so dropping the fields does not make an ended session usable again.
    m_mode = Mode::Composing;
    m_composed = EditQuestion();
    m_edited = false;
    m_hasText = {false, false};
}

} // namespace sumire
