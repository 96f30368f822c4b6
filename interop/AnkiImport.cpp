/*
 * Reads an Anki deck package card by card and fills new books with the cards that can be turned
 * into questions. Each card's text goes through CardQuestion, its media through the picture and
 * sound decoders, and the finished question into the open BookInProgress; a change of deck or a
 * full book closes that one, and the next accepted card opens another. Books grow in a scratch
 * library and are moved into place together at the end. Only then are the gathered warnings told
 * and the review logs written to the learning record, whose keys come from the final paths.
 */
#include "interop/AnkiImport.h"

#include "book/Book.h"
#include "book/EditBook.h"
#include "book/QuestionAppender.h"
#include "content/Cp932.h"
#include "content/Text.h"
#include "content/Utf8.h"
#include "import/FirstFew.h"
#include "interop/AnkiCollection.h"
#include "interop/AnkiPackage.h"
#include "interop/CardQuestion.h"
#include "interop/DeckError.h"
#include "interop/ScratchLibrary.h"
#include "interop/SoundDecoder.h"
#include "interop/WebpPicture.h"
#include "learning/LearningRecord.h"
#include "learning/LocalDay.h"
#include "learning/QuestionDigest.h"
#include "library/ProgramFolder.h"
#include "platform/posix/Directory.h"
#include "storage/MemoryReader.h"

#include <memory>
#include <optional>
#include <span>

namespace sumire {

namespace {

// Cards between two reports of progress: a report may cost a window a repaint.
constexpr std::uint64_t kProgressStep = 128;
// Room for " (99999)", the extension and the companions' names within a file name's 255 bytes.
constexpr std::size_t kMaxNameBytes = 200;

// A deck's level as one path component: no "/", no control characters, not "." or "..", not too long.
std::string componentOf(std::string_view level)
{
    std::string name;
    std::size_t pos = 0;
    while (pos < level.size()) {
        char32_t c = 0;
        const std::size_t length = Utf8::decode(level, pos, c);
        // A byte that does not decode is skipped alone, so reading picks up again at the next
        // whole character.
        if (length == 0) {
            ++pos;
            continue;
        }
        // The cut falls between characters and not inside one, as `length` covers the whole
        // encoded character.
        if (name.size() + length > kMaxNameBytes) {
            break;
        }
        // "A/B" becomes "A／B" with a full-width slash, which names one folder and not two.
        if (c == '/') {
            name += "／";
        } else if (c >= 0x20 && c != 0x7F) {
            name.append(level.substr(pos, length));
        }
        pos += length;
    }
    // Trimming comes before the last test, so " .. " is reduced to ".." and replaced too. A level
    // of nothing but spaces ends up empty and gets the same name.
    const std::size_t start = name.find_first_not_of(' ');
    name = start == std::string::npos ? std::string() : name.substr(start, name.find_last_not_of(' ') - start + 1);
    return name.empty() || name == "." || name == ".." ? "無題" : name;
}

// {"英語", "単語"} gives "英語::単語", the way Anki writes nested decks.
std::string deckName(const std::vector<std::string>& levels)
{
    std::string name;
    for (const std::string& level : levels) {
        name += (name.empty() ? "" : "::") + level;
    }
    return name;
}

// One card's characters changed into cp932, to be named in a warning.
struct ChangedCard {
    std::string deck;
    std::string note;
    std::vector<Cp932Fold::Change> changes;
};

// What the import leaves out or changes, gathered as it goes and told as sentences at the end.
class Warnings {
public:
    void changed(ChangedCard card) { m_changed.add(std::move(card)); }
    // Media left out, by kind and reason.
    enum class Media { Picture, Sound };
    // The values of both enums index m_leftOut and the two tables in sentences(), so a new value
    // or another order must be carried through to all of them.
    enum class Reason { Missing, Unreadable, TooLarge };
    void leftOut(Media media, Reason reason, const std::string& name)
    {
        m_leftOut[static_cast<int>(media)][static_cast<int>(reason)].add(name);
    }
    // Cards left out are only counted, unlike changed cards and missing media, which are
    // remembered by name.
    void fault(CardQuestion::Fault fault)
    {
        switch (fault) {
        case CardQuestion::Fault::NoTemplate:
            ++m_noTemplate;
            break;
        case CardQuestion::Fault::EmptyQuestion:
            ++m_emptyQuestion;
            break;
        case CardQuestion::Fault::TooLong:
            ++m_tooLong;
            break;
        case CardQuestion::Fault::None:
            break;
        }
    }

    std::vector<std::string> sentences(const AnkiPackage& package) const
    {
        std::vector<std::string> out;
        // One sentence for each card that FirstFew kept; the cards beyond those are told as a
        // number below.
        for (const ChangedCard& card : m_changed.items()) {
            std::string changes;
            for (const Cp932Fold::Change& change : card.changes) {
                changes += (changes.empty() ? "" : "、") + characterName(change.from, change.codePoint) + " を「" +
                           change.to + "」に";
            }
            out.push_back("デッキ「" + card.deck + "」のノート「" + card.note + "」: " + changes +
                          "置き換えました (cp932 で表せない文字です)。");
        }
        if (m_changed.rest() > 0) {
            out.push_back("ほか " + std::to_string(m_changed.rest()) +
                          " 枚のカードでも、cp932 で表せない文字を置き換えました。");
        }
        count(out, m_noTemplate,
              " 枚のカードは、ノートの種類かカードのテンプレートが見つからないため取り込んでいません。");
        count(out, m_emptyQuestion, " 枚のカードは、表面が空になるため取り込んでいません。");
        count(out, m_tooLong, " 枚のカードは、文章が長すぎる (cp932 で 1048575 バイトまで) ため取り込んでいません。");
        static const char* const kKinds[] = {"画像", "音声"};
        static const char* const kReasons[] = {
            "は、デッキの中にないため取り込んでいません。",
            "は、すみれ舎で読めない形式のため取り込んでいません。",
            "は、128 MiB を超えるため取り込んでいません。",
        };
        for (int media = 0; media < 2; ++media) {
            for (int reason = 0; reason < 3; ++reason) {
                named(out, kKinds[media], m_leftOut[media][reason], kReasons[reason]);
            }
        }
        for (const std::string& name : package.missingMedia().items()) {
            out.push_back("デッキのメディア一覧にある「" + name + "」は、デッキの中にないか、ファイル名にできません。");
        }
        if (package.missingMedia().rest() > 0) {
            out.push_back("ほか " + std::to_string(package.missingMedia().rest()) +
                          " 個のメディアも、デッキの中にないか、ファイル名にできません。");
        }
        return out;
    }

private:
    // "画像「a.webp」、「b.tif」ほか 3 件は…": the media of the cards, the first few by name.
    static void named(std::vector<std::string>& out, const std::string& kind, const FirstFew<std::string>& names,
                      const char* sentence)
    {
        if (names.empty()) {
            return;
        }
        std::string list;
        for (const std::string& name : names.items()) {
            list += (list.empty() ? kind + "「" : "、「") + name + "」";
        }
        if (names.rest() > 0) {
            list += "ほか " + std::to_string(names.rest()) + " 件";
        }
        out.push_back(list + sentence);
    }

    static void count(std::vector<std::string>& out, std::uint64_t cards, const char* sentence)
    {
        if (cards > 0) {
            out.push_back(std::to_string(cards) + sentence);
        }
    }

    FirstFew<ChangedCard> m_changed;
    std::uint64_t m_noTemplate = 0;
    std::uint64_t m_emptyQuestion = 0;
    std::uint64_t m_tooLong = 0;
    FirstFew<std::string> m_leftOut[2][3];
};
// The sentence for cards that are too long says 1048575 bytes, one less than this limit. A changed
// limit stops the build until the sentence is changed with it.
static_assert(Text::kMaxSize == 1048576, "the warning names the longest text");

// The book being filled: one edit over all its questions, committed when the deck or the book's room ends.
class BookInProgress {
public:
    // What the book has to tell goes to the import's listener.
    BookInProgress(const std::string& path, NoticeSink& notices) : m_book(notices)
    {
        // The appender works on the opened book, so it can be made only after open() and is held
        // by pointer for that reason.
        m_book.open(path);
        m_appender = std::make_unique<QuestionAppender>(m_book);
    }

    // The caller must ask this before add(), which makes no check for room itself.
    bool full() const { return m_book.count() >= Book::kMaxQuestions; }

    // `question`'s texts are set here, its pictures and sounds already; `reviews` are the card's log.
    void add(const CardQuestion::Texts& texts, Question& question, const std::vector<AnkiCollection::Review>& reviews)
    {
        // The texts must be in place before the digest is taken, or the answers would carry the
        // digest of a question without them.
        setText(question.questionSide, texts.question);
        setText(question.answerSide, texts.answer);
        for (const QuestionSide* side : {&question.questionSide, &question.answerSide}) {
            m_pictures += side->image ? 1 : 0;
            m_sounds += side->sound ? 1 : 0;
        }
        // The count before the question is appended is the index it will get.
        const std::int32_t index = m_book.count();
        const std::uint64_t digest = QuestionDigest::of(question);
        std::uint32_t right = 0;
        std::uint32_t asked = 0;
        for (const AnkiCollection::Review& review : reviews) {
            // A review that gave no ease, or a manual reschedule, is no answer.
            if (review.ease < 1 || review.ease > 4 || review.type == kManualReschedule) {
                continue;
            }
            // Ease 1 is Anki's Again; 2 to 4 (Hard, Good, Easy) count as right. Ordinary reviews
            // with eases 1, 3, 0 and 4 thus give 3 asked and 2 right.
            const bool wasRight = review.ease >= 2;
            // Anki logs milliseconds and the learning record takes seconds: 1700000000123 becomes
            // 1700000000.
            m_answers.push_back({review.time / 1000, index, digest, wasRight});
            ++asked;
            right += wasRight ? 1 : 0;
        }
        // The totals go in with the question now, while the single answers wait in m_answers until
        // the book's final path is known.
        m_appender->add(question, right, asked);
    }

    struct Answer {
        std::int64_t time;
        std::int32_t index;
        std::uint64_t digest;
        bool right;
    };
    // Moves the answers out, so it is to be called once per book, before the book is destroyed.
    std::vector<Answer> takeAnswers() { return std::move(m_answers); }

    AnkiImport::MadeBook finish()
    {
        // The order is commit, drop the appender, close, since the appender works on m_book while
        // it is open. The path is left empty here because the book has yet to be moved into the
        // library.
        m_appender->commit();
        m_appender.reset();
        AnkiImport::MadeBook made{{}, m_book.count(), m_pictures, m_sounds};
        m_book.close();
        return made;
    }

private:
    static void setText(QuestionSide& side, const std::string& text)
    {
        // A side without text keeps a null pointer and not an empty Text.
        if (!text.empty()) {
            side.text = std::make_unique<Text>();
            side.text->Set(text.c_str());
        }
    }

    EditBook m_book;
    std::unique_ptr<QuestionAppender> m_appender;
    // Pictures and sounds are counted per side, so a question with a picture on both sides adds 2.
    std::int32_t m_pictures = 0;
    std::int32_t m_sounds = 0;
    std::vector<Answer> m_answers;
    static constexpr int kManualReschedule = 4;
};

// The answers of the books made, in the learning record under their books' keys. A record that cannot be
// written is told, and the books stand without their history.
void record(const Library& library, std::vector<AnkiImport::MadeBook>& books,
            std::vector<std::vector<BookInProgress::Answer>>& answers, NoticeSink& notices)
{
    std::size_t all = 0;
    for (const auto& bookAnswers : answers) {
        all += bookAnswers.size();
    }
    // A deck without usable reviews does not open the learning record at all.
    if (all == 0) {
        return;
    }
    const ProgramFolder folder = ProgramFolder::holding(library.dataDirectory());
    try {
        LearningRecord learning(folder.recordFile());
        // `books` and `answers` run in parallel, one entry per book. Each path must already be the
        // final one, since the key is made from it.
        for (std::size_t i = 0; i < books.size(); ++i) {
            const std::string key = folder.bookKey(books[i].path);
            std::vector<RecordedAnswer> recorded;
            recorded.reserve(answers[i].size());
            for (const BookInProgress::Answer& answer : answers[i]) {
                // Forward holds even for the cards of a reverse template, as each card became a
                // question of its own with its own front.
                recorded.push_back({answer.time, localDay(answer.time), key, answer.index, answer.digest,
                                    QuizDirection::Forward, answer.right});
            }
            books[i].records = static_cast<std::int64_t>(learning.addAll(recorded));
        }
    } catch (const LearningRecord::Error& error) {
        notices.tell({Notice::Kind::Caution,
                      std::string("学習の記録 (") + ProgramFolder::kRecordFile +
                          ") に書き込めないため、デッキの復習の記録は取り込んでいません: " + describe(error)});
    }
}

// Gives -1 for anything but a hex digit, which percentDecoded tests for before it uses a value.
int hexDigit(char c)
{
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// "a%20b.jpg" as "a b.jpg": newer decks name their media in the fields URL-encoded.
std::string percentDecoded(const std::string& name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A "%" counts only with two hex digits behind it, so "100%.jpg" stays as it is. "%20"
        // gives 2 * 16 + 0 = 32, a space, and the index then moves past both digits.
        if (name[i] == '%' && i + 2 < name.size() && hexDigit(name[i + 1]) >= 0 && hexDigit(name[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(name[i + 1]) * 16 + hexDigit(name[i + 2]));
            i += 2;
        } else {
            out += name[i];
        }
    }
    return out;
}

// The largest media file a card's picture or sound may be, held in memory as it is decoded: the largest sound a
// book holds, which the warning names.
constexpr std::size_t kMaxMediaBytes = Sound::kMaxSize;
static_assert(kMaxMediaBytes == 128 * 1024 * 1024, "the warning names the largest media file");

// The bytes of the media file a card names; nothing, and a warning, when the deck lacks it, it is damaged or it
// passes kMaxMediaBytes. A media file past the budget stops the import as a bomb would.
std::optional<std::string> mediaBytes(const std::string& name, Warnings::Media media, AnkiPackage& package,
                                      Warnings& warnings)
{
    using MediaRead = AnkiPackage::MediaRead;
    std::string bytes;
    try {
        // The name is tried as written first, so a file whose real name contains "%20" is found;
        // only a miss leads to the decoded form. Warnings show the name as the card has it.
        MediaRead read = package.readMedia(name, kMaxMediaBytes, bytes);
        if (read == MediaRead::Missing) {
            read = package.readMedia(percentDecoded(name), kMaxMediaBytes, bytes);
        }
        switch (read) {
        case MediaRead::Read:
            return bytes;
        case MediaRead::Missing:
            warnings.leftOut(media, Warnings::Reason::Missing, name);
            break;
        case MediaRead::TooLarge:
            warnings.leftOut(media, Warnings::Reason::TooLarge, name);
            break;
        }
    } catch (const DeckError& error) {
        // A damaged entry costs the card this one file; every other DeckError goes up and ends the
        // import.
        if (error.kind() != DeckError::DamagedEntry) {
            throw;
        }
        warnings.leftOut(media, Warnings::Reason::Unreadable, name);
    }
    return std::nullopt;
}

// The picture in `bytes`, through the program's own loaders (and libwebp for WebP, which they do not read);
// nothing for bytes they do not read.
std::unique_ptr<Image> decodedPicture(std::string_view bytes)
{
    // The bytes decide the format here and below, not the file's extension, which plays no part.
    if (WebpPicture::recognizes(bytes)) {
        return WebpPicture::decode(bytes);
    }
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    MemoryReader reader(data);
    auto picture = std::make_unique<Image>();
    try {
        picture->Load(ImageFormatFromContent(data.data(), data.size()), reader);
    } catch (const Error&) {
        return nullptr;
    }
    return picture;
}

// The picture a card names; nothing, and a warning, when the deck lacks it or its format is not one the program
// reads.
std::unique_ptr<Image> pictureOf(const std::string& name, AnkiPackage& package, Warnings& warnings)
{
    // A side that names no picture is an ordinary case and gets no warning.
    if (name.empty()) {
        return nullptr;
    }
    const std::optional<std::string> bytes = mediaBytes(name, Warnings::Media::Picture, package, warnings);
    // mediaBytes has already given the warning, so a second one here would name the file twice.
    if (!bytes) {
        return nullptr;
    }
    std::unique_ptr<Image> picture = decodedPicture(*bytes);
    if (!picture) {
        warnings.leftOut(Warnings::Media::Picture, Warnings::Reason::Unreadable, name);
    }
    return picture;
}

// The sound a card names as a 16-bit WAV; nothing, and a warning, when the deck lacks it, it cannot be decoded or
// it would pass a book's largest sound.
std::unique_ptr<Sound> soundOf(const std::string& name, AnkiPackage& package, Warnings& warnings)
{
    if (name.empty()) {
        return nullptr;
    }
    const std::optional<std::string> bytes = mediaBytes(name, Warnings::Media::Sound, package, warnings);
    if (!bytes) {
        return nullptr;
    }
    SoundDecoder::Outcome outcome = SoundDecoder::Outcome::NotSound;
    std::unique_ptr<Sound> sound = SoundDecoder::decode(*bytes, outcome);
    if (!sound) {
        // The outcome tells the two reasons for a null sound apart: one that decodes to more than
        // a book can hold, and one that cannot be decoded.
        warnings.leftOut(Warnings::Media::Sound,
                         outcome == SoundDecoder::Outcome::TooLarge ? Warnings::Reason::TooLarge
                                                                    : Warnings::Reason::Unreadable,
                         name);
    }
    return sound;
}

// Tests that `group` is an existing folder under the library's data directory, written with its
// closing slash. The prefix is compared as text, so "/../" and "/./" are refused: a path can start
// with the root's letters and still lead out of it.
bool isGroupOf(const Library& library, const std::string& group)
{
    const std::string& root = library.dataDirectory();
    // The order of the tests matters: with a root that is not empty, an empty `group` already
    // fails the prefix test, and back() is not reached.
    if (group.compare(0, root.size(), root) != 0 || group.back() != '/' || group.find("/../") != std::string::npos ||
        group.find("/./") != std::string::npos) {
        return false;
    }
    const auto status = Directory::status(group.substr(0, group.size() - 1));
    return status && status->kind == Directory::Kind::Directory;
}

// "2,000".
std::string grouped(std::int64_t count)
{
    // Commas go in from the right, so the positions still to come stay valid: 1234567 becomes
    // 1234,567 and then 1,234,567. The count must not be negative, as a minus sign would be taken
    // for a digit.
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

} // namespace

AnkiImport::AnkiImport(const Library& library, const UnpackLimits& limits) : m_library(library), m_limits(limits) {}

AnkiImport::Result AnkiImport::run(const std::string& deckPath, const std::string& group,
                                   ImportListener& listener) const
{
    // Tested before the package is opened, so a wrong group costs no unpacking.
    if (!isGroupOf(m_library, group)) {
        throw DeckError(DeckError::GroupMissing);
    }
    AnkiPackage package(deckPath, m_limits);
    AnkiCollection collection(package.collectionPath());
    const std::uint64_t total = collection.cardCount();
    listener.progress(0, total);

    ScratchLibrary scratch(m_library, group);
    Cp932Fold fold;
    Warnings warnings;
    Result result;
    std::vector<MadeBook> made;
    std::vector<std::vector<BookInProgress::Answer>> answers;
    std::optional<BookInProgress> book;
    // Empty until the first card, so that card counts as a change of deck and sets `levels`.
    std::optional<std::int64_t> deck;
    std::vector<std::string> levels;
    std::uint64_t done = 0;
    // Closes the open book, if there is one, and adds one entry each to `answers` and `made`,
    // which keeps the two parallel.
    const auto finishBook = [&] {
        if (book) {
            answers.push_back(book->takeAnswers());
            made.push_back(book->finish());
            book.reset();
        }
    };
    const bool whole = collection.forEachCard([&](const AnkiCollection::Card& card) {
        // Asks at each 128th card, those left out included: 300 cards report at 128 and 256. A
        // false answer ends the pass and makes `whole` false.
        if (++done % kProgressStep == 0 && !listener.progress(done, total)) {
            return false;
        }
        // This relies on a deck's cards coming one after the other: a deck met again later would
        // start another book.
        if (card.deck != deck) {
            finishBook();
            deck = card.deck;
            const auto found = collection.decks().find(card.deck);
            // A deck id the collection does not list becomes a single level named by its number.
            levels =
                found != collection.decks().end() ? found->second : std::vector<std::string>{std::to_string(card.deck)};
        }
        const auto type = collection.noteTypes().find(card.noteType);
        // Stands when the note type is unknown, because CardQuestion::of is not called then.
        CardQuestion::Fault fault = CardQuestion::Fault::NoTemplate;
        const std::optional<CardQuestion::Texts> texts =
            type == collection.noteTypes().end() ? std::nullopt
                                                 : CardQuestion::of(card, type->second, levels, fold, fault);
        if (!texts) {
            warnings.fault(fault);
            return true;
        }
        Question question;
        question.questionSide.image = pictureOf(texts->questionPicture, package, warnings);
        question.questionSide.sound = soundOf(texts->questionSound, package, warnings);
        // A question side needs a text, a picture or a sound. The test comes after its media are
        // read, because a file that cannot be decoded may leave the side empty, and before the
        // answer's media, so that a dropped card gives no warnings about those.
        if (texts->question.empty() && !question.questionSide.image && !question.questionSide.sound) {
            warnings.fault(CardQuestion::Fault::EmptyQuestion);
            return true;
        }
        question.answerSide.image = pictureOf(texts->answerPicture, package, warnings);
        question.answerSide.sound = soundOf(texts->answerSound, package, warnings);
        // Noted only now, when no later test can leave the card out.
        if (!texts->changes.empty()) {
            warnings.changed({deckName(levels), CardQuestion::noteName(card), texts->changes});
        }
        // A full book ends in the middle of its deck. `levels` is unchanged, so the next book is
        // asked for under the same names.
        if (book && book->full()) {
            finishBook();
        }
        // A book is opened by the first card accepted for it, so a deck whose cards are all left
        // out makes none.
        if (!book) {
            std::vector<std::string> components;
            for (const std::string& level : levels) {
                components.push_back(componentOf(level));
            }
            book.emplace(scratch.newBook(std::move(components)), listener);
        }
        book->add(*texts, question, AnkiCollection::reviewsOf(card.log));
        return true;
    });
    // A cancel after the last step counted still makes no book.
    if (!whole || !listener.progress(total, total)) {
        // Returning before moveIn() brings none of the books into the library, and neither
        // warnings nor answers are passed on.
        result.cancelled = true;
        return result;
    }
    // No further deck follows to close the last book.
    finishBook();
    const std::vector<std::string> paths = scratch.moveIn();
    // Relies on moveIn() giving the paths in the order the books were asked for, which is also the
    // order of `made`.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        made[i].path = paths[i];
    }
    for (std::string& sentence : warnings.sentences(package)) {
        listener.tell({Notice::Kind::Caution, std::move(sentence)});
    }
    // Must follow the loop that fills in the paths and come before `made` is moved into the
    // result, since it also sets each book's count of records.
    record(m_library, made, answers, listener);
    result.books = std::move(made);
    return result;
}

std::string AnkiImport::bookLine(const MadeBook& book) const
{
    const std::string& root = m_library.dataDirectory();
    // Starting at size - 2 passes over the root's closing slash: "/home/u/data/" gives "data/", so
    // the line begins with the data folder's own name and not with the whole path.
    const std::size_t slash = root.rfind('/', root.size() - 2);
    const std::string from = slash == std::string::npos ? root : root.substr(slash + 1);
    std::string media;
    if (book.pictures > 0) {
        media = "画像 " + grouped(book.pictures);
    }
    if (book.sounds > 0) {
        media += (media.empty() ? "" : "、") + std::string("音声 ") + grouped(book.sounds);
    }
    if (book.records > 0) {
        media += (media.empty() ? "" : "、") + std::string("記録 ") + grouped(book.records) + " 件";
    }
    // The book's path must start with the root, whose length is cut off here. A book of 2000
    // questions with 3 pictures ends in ": 2,000 問 (画像 3)", and one without media or records has
    // no brackets.
    return from + book.path.substr(root.size()) + ": " + grouped(book.questions) + " 問" +
           (media.empty() ? "" : " (" + media + ")");
}

} // namespace sumire
