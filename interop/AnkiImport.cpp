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
#include "platform/posix/Directory.h"

#include <memory>
#include <optional>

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
        if (length == 0) {
            ++pos;
            continue;
        }
        if (name.size() + length > kMaxNameBytes) {
            break;
        }
        if (c == '/') {
            name += "／";
        } else if (c >= 0x20 && c != 0x7F) {
            name.append(level.substr(pos, length));
        }
        pos += length;
    }
    const std::size_t start = name.find_first_not_of(' ');
    name = start == std::string::npos ? std::string() : name.substr(start, name.find_last_not_of(' ') - start + 1);
    return name.empty() || name == "." || name == ".." ? "無題" : name;
}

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
        for (const ChangedCard& card : m_changed.items()) {
            std::string changes;
            for (const Cp932Fold::Change& change : card.changes) {
                changes += (changes.empty() ? "" : "、") + Cp932::characterName(change.from, change.codePoint) +
                           " を「" + change.to + "」に";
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
        if (!package.media().empty()) {
            out.push_back("デッキの画像と音声 (" + std::to_string(package.media().size()) +
                          " 個) は取り込んでいません。");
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
};
static_assert(Text::kMaxSize == 1048576, "the warning names the longest text");

// The book being filled: one edit over all its questions, committed when the deck or the book's room ends.
class BookInProgress {
public:
    explicit BookInProgress(const std::string& path)
    {
        m_book.open(path);
        m_appender = std::make_unique<QuestionAppender>(m_book);
    }

    bool full() const { return m_book.count() >= Book::kMaxQuestions; }

    void add(const CardQuestion::Texts& texts)
    {
        Question question;
        setText(question.questionSide, texts.question);
        setText(question.answerSide, texts.answer);
        m_appender->add(question);
    }

    std::int32_t finish()
    {
        m_appender->commit();
        m_appender.reset();
        const std::int32_t count = m_book.count();
        m_book.close();
        return count;
    }

private:
    static void setText(QuestionSide& side, const std::string& text)
    {
        if (!text.empty()) {
            side.text = std::make_unique<Text>();
            side.text->Set(text.c_str());
        }
    }

    EditBook m_book;
    std::unique_ptr<QuestionAppender> m_appender;
};

bool isGroupOf(const Library& library, const std::string& group)
{
    const std::string& root = library.dataDirectory();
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
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

} // namespace

AnkiImport::AnkiImport(const Library& library, const UnpackLimits& limits) : m_library(library), m_limits(limits) {}

AnkiImport::Result AnkiImport::run(const std::string& deckPath, const std::string& group, Listener& listener) const
{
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
    std::vector<std::int32_t> counts;
    std::optional<BookInProgress> book;
    std::optional<std::int64_t> deck;
    std::vector<std::string> levels;
    std::uint64_t done = 0;
    const auto finishBook = [&] {
        if (book) {
            counts.push_back(book->finish());
            book.reset();
        }
    };
    const bool whole = collection.forEachCard([&](const AnkiCollection::Card& card) {
        if (++done % kProgressStep == 0) {
            listener.progress(done, total);
            if (listener.cancelled()) {
                return false;
            }
        }
        if (card.deck != deck) {
            finishBook();
            deck = card.deck;
            const auto found = collection.decks().find(card.deck);
            levels =
                found != collection.decks().end() ? found->second : std::vector<std::string>{std::to_string(card.deck)};
        }
        const auto type = collection.noteTypes().find(card.noteType);
        CardQuestion::Fault fault = CardQuestion::Fault::NoTemplate;
        const std::optional<CardQuestion::Texts> texts =
            type == collection.noteTypes().end() ? std::nullopt
                                                 : CardQuestion::of(card, type->second, levels, fold, fault);
        if (!texts) {
            warnings.fault(fault);
            return true;
        }
        if (!texts->changes.empty()) {
            warnings.changed({deckName(levels), CardQuestion::noteName(card), texts->changes});
        }
        if (book && book->full()) {
            finishBook();
        }
        if (!book) {
            std::vector<std::string> components;
            for (const std::string& level : levels) {
                components.push_back(componentOf(level));
            }
            book.emplace(scratch.newBook(std::move(components)));
        }
        book->add(*texts);
        return true;
    });
    if (!whole || listener.cancelled()) {
        result.cancelled = true;
        return result;
    }
    finishBook();
    listener.progress(total, total);
    const std::vector<std::string> paths = scratch.moveIn();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        result.books.push_back({paths[i], counts[i]});
    }
    result.warnings = warnings.sentences(package);
    return result;
}

std::string AnkiImport::bookLine(const MadeBook& book) const
{
    const std::string& root = m_library.dataDirectory();
    const std::size_t slash = root.rfind('/', root.size() - 2);
    const std::string from = slash == std::string::npos ? root : root.substr(slash + 1);
    return from + book.path.substr(root.size()) + ": " + grouped(book.questions) + " 問";
}

} // namespace sumire
