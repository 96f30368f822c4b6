/*
 * Turns an open book and its learning record into one Anki package, in two halves that share a
 * Job. The first half reads the questions into a collection database, writes each new picture or
 * sound to a numbered scratch file and remembers the card ids; the second packs those files and
 * renames the result into place. The record is gone through once before the collection is made,
 * because its answers decide how many templates the note type has, and once more after the last
 * question, when the card ids exist. Write failures of the lower layers leave run() as Error with
 * the output's path.
 */
#include "interop/AnkiExport.h"

#include "book/Question.h"
#include "content/Cp932.h"
#include "interop/AnkiCollectionWriter.h"
#include "interop/HtmlText.h"
#include "interop/PackageWriter.h"
#include "interop/Sha1.h"
#include "learning/LearningRecord.h"
#include "learning/QuestionDigest.h"
#include "learning/RecordMatcher.h"
#include "platform/posix/Directory.h"
#include "platform/posix/File.h"
#include "platform/posix/ScratchDirectory.h"
#include "platform/posix/TemporaryFile.h"
#include "storage/FileWriter.h"
#include "storage/JsonWriter.h"
#include "storage/MemoryWriter.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <unistd.h>
#include <unordered_map>

namespace sumire {

namespace {

// Indexed by AnkiExport::Code, so the order must stay that of the enum: the missing folder first,
// the failed write second.
const char* const kMessages[] = {
    "出力先のフォルダがありません。",
    "Anki 形式の書き出しに失敗しました。",
};

// The fields of a note, in the order of the note type.
enum Field { QuestionText, AnswerText, QuestionPicture, QuestionSound, AnswerPicture, AnswerSound, Url, FieldCount };

// A side as a card shows it: the text, then the picture below it, then the sound's play button.
std::string sideFormat(const char* text, const char* picture, const char* sound)
{
    // For the question this gives "{{問題}}{{#問題画像}}<br>{{問題画像}}{{/問題画像}}{{問題音声}}". Anki drops a
    // {{#…}} section when its field is empty, so a side without a picture gets no stray line
    // break.
    return std::string("{{") + text + "}}{{#" + picture + "}}<br>{{" + picture + "}}{{/" + picture + "}}{{" + sound +
           "}}";
}

AnkiCollectionWriter::NoteType noteType(bool reverse)
{
    AnkiCollectionWriter::NoteType type;
    type.name = "すみれ舎";
    // The order must be that of the enum Field, since addNote gets its values by position, and the
    // names must match those given to sideFormat below.
    type.fields = {"問題", "答え", "問題画像", "問題音声", "答え画像", "答え音声", "URL"};
    const std::string question = sideFormat("問題", "問題画像", "問題音声");
    const std::string answer = sideFormat("答え", "答え画像", "答え音声");
    type.templates.push_back({"問題→答え", question, "{{FrontSide}}<hr id=answer>" + answer});
    // The reverse template has to come second: addReviews takes the card at index 1 for an answer
    // given in reverse.
    if (reverse) {
        type.templates.push_back({"答え→問題", answer, "{{FrontSide}}<hr id=answer>" + question});
    }
    type.css = ".card { font-family: sans-serif; font-size: 20px; text-align: left; color: black; "
               "background-color: white; }";
    return type;
}

std::string plainText(const QuestionSide& side)
{
    return side.hasText() ? Cp932::toUtf8(side.text->text()) : std::string();
}

// Anki's notes carry a short text id in base 91, which lets a deck imported again update its notes.
std::string guidOf(const std::string& seed)
{
    static constexpr char kDigits[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&()*+,-./:;<=>?@[]^_`{|}~";
    // Only the first 8 of the digest's 20 bytes are used, as one 64-bit number with the first byte
    // highest.
    const auto digest = Sha1::of(seed);
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) {
        value = value << 8 | digest[i];
    }
    std::string guid;
    // Digits come out lowest first and are put in front, so 92 becomes "bb" (92 % 91 is 1, then 1
    // is left). The loop runs once even for 0, which gives "a" and not an empty id.
    do {
        guid.insert(guid.begin(), kDigits[value % 91]);
        value /= 91;
    } while (value != 0);
    return guid;
}

std::string hexOf(const std::array<std::uint8_t, 20>& digest, std::size_t bytes)
{
    std::string hex;
    // Room for two digits and the closing null. The format pads, so a byte of 10 becomes "0a" and
    // each byte takes exactly two characters.
    char pair[3];
    for (std::size_t i = 0; i < bytes; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

AnkiExport::Error writeFailure(const std::string& path, int reason)
{
    return AnkiExport::Error(AnkiExport::WriteFailed, {.file = path, .reason = reason, .writing = true});
}

std::int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace

// One run of the export: the scratch folder and what is being written into it.
class AnkiExport::Job {
public:
    // The scratch folder is made in the output's own folder, which keeps the final rename within
    // one file system; a rename cannot cross to another.
    Job(AnkiExport& owner, const std::string& folder, Summary& summary)
        : m_owner(owner),
          m_summary(summary),
          m_scratch(folder),
          m_record(owner.m_record),
          m_matcher(RecordMatcher::forBook(owner.m_book))
    {
    }

    bool run(const std::string& path)
    {
        const std::int32_t count = m_owner.m_book.count();
        // Must be settled before the collection is made, as the note type with its templates goes
        // to the constructor.
        const bool reverse = askedInReverse();
        AnkiCollectionWriter collection(m_scratch.file("collection.anki2"), m_owner.m_deckName, noteType(reverse),
                                        nowMs());
        m_media.beginObject();
        // Card ids by question index; the entry stays empty for a question that cannot be read.
        std::vector<std::vector<std::int64_t>> cards(static_cast<std::size_t>(count));
        for (std::int32_t index = 0; index < count; ++index) {
            cards[std::size_t(index)] = addQuestion(collection, index);
            // Adding is the first half of the work and packaging the second: with 50 questions the
            // total is 100, this loop reports 1 to 50 and package() goes on from 50.
            if (!tell(std::size_t(index) + 1, 2 * std::size_t(count))) {
                return false;
            }
        }
        addReviews(collection, cards);
        // The database must be committed and closed, and the media list written out, before
        // package() takes up their files.
        collection.finish();
        m_media.endObject();
        writeFile(m_scratch.file("media"), m_media.text());
        return package(path, count);
    }

private:
    // Looks at matched answers only, so a reverse answer whose question is no longer found in the
    // book adds no second template.
    bool askedInReverse()
    {
        bool reverse = false;
        forEachMatchedAnswer([&](std::int32_t, const RecordedAnswer& answer) {
            reverse = reverse || answer.direction == QuizDirection::Reverse;
        });
        return reverse;
    }

    std::vector<std::int64_t> addQuestion(AnkiCollectionWriter& collection, std::int32_t index)
    {
        Question question;
        try {
            m_owner.m_book.readQuestion(index, question, Book::Pictures::Stored);
        } catch (const sumire::Error& error) {
            // The number shown counts from 1, the index from 0. The empty list returned keeps the
            // question's place in `cards`, and addReviews skips its answers because no position is
            // below a size of 0.
            warn("問題番号" + std::to_string(index + 1) + ": " + error.message);
            return {};
        }
        std::vector<std::string> fields(FieldCount);
        const std::string questionText = plainText(question.questionSide);
        fields[QuestionText] = HtmlText::escaped(questionText);
        fields[AnswerText] = HtmlText::escaped(plainText(question.answerSide));
        fields[QuestionPicture] = picture(question.questionSide);
        fields[QuestionSound] = sound(question.questionSide);
        fields[AnswerPicture] = picture(question.answerSide);
        fields[AnswerSound] = sound(question.answerSide);
        fields[Url] = HtmlText::escaped(url(question));
        const std::uint64_t digest = QuestionDigest::of(question);
        // The seed joins the deck name, the question's digest and how often that digest came
        // before. Two identical questions get seeds ending in 0 and 1 and so do not share an id,
        // while an unchanged book exported again under the same deck name gets the same ids.
        const std::string seed =
            m_owner.m_deckName + '\x1f' + std::to_string(digest) + '\x1f' + std::to_string(m_seen[digest]++);
        std::vector<std::int64_t> made = collection.addNote(fields, questionText, guidOf(seed));
        ++m_summary.questions;
        m_summary.cards += made.size();
        return made;
    }

    // The question's address comes first, then the answer's on a line of its own; the result is
    // empty when neither side has one.
    static std::string url(const Question& question)
    {
        std::string urls;
        for (const QuestionSide* side : {&question.questionSide, &question.answerSide}) {
            if (side->hasSupple() && side->supple->HasUrl()) {
                urls += (urls.empty() ? "" : "\n") + Cp932::toUtf8(side->supple->url());
            }
        }
        return urls;
    }

    std::string picture(const QuestionSide& side)
    {
        if (!side.hasImage()) {
            return {};
        }
        const std::string name = addMedia([&](DataWriter& out) { side.image->Save(Image::kFormatJpeg, out); }, ".jpg");
        // Counts uses, not files: a picture found on two sides counts twice though addMedia stores
        // it once.
        ++m_summary.pictures;
        return "<img src=\"" + name + "\">";
    }

    std::string sound(const QuestionSide& side)
    {
        if (!side.hasSound()) {
            return {};
        }
        const std::string name = addMedia([&](DataWriter& out) { side.sound->Save(Sound::kFormatWav, out); }, ".wav");
        ++m_summary.sounds;
        return "[sound:" + name + "]";
    }

    // Media are named by their content, so that the same picture is stored once, and a deck's media never take the
    // place of another deck's in Anki's one media folder.
    std::string addMedia(const std::function<void(DataWriter&)>& save, const char* extension)
    {
        MemoryWriter bytes;
        bytes.Open(0);
        save(bytes);
        const std::string_view content(reinterpret_cast<const char*>(bytes.GetBuffer()), bytes.GetSize());
        // Ten digest bytes give 20 hex digits between the prefix and the extension.
        const std::string name = "sumire-" + hexOf(Sha1::of(content), 10) + extension;
        // Only a new name is inserted and written. The files are called "0", "1" and so on, and
        // the media JSON maps each number to the real name; after the first insertion the size is
        // 1, so the entry is "0".
        if (m_mediaNames.emplace(name, m_mediaNames.size()).second) {
            const std::string entry = std::to_string(m_mediaNames.size() - 1);
            writeFile(m_scratch.file(entry), content);
            m_media.key(entry);
            m_media.value(name);
        }
        return name;
    }

    void addReviews(AnkiCollectionWriter& collection, const std::vector<std::vector<std::int64_t>>& cards)
    {
        forEachMatchedAnswer([&](std::int32_t index, const RecordedAnswer& answer) {
            const std::vector<std::int64_t>& made = cards[std::size_t(index)];
            // The places of the two templates in noteType(), and so of their ids in what addNote
            // returned.
            const std::size_t ord = answer.direction == QuizDirection::Reverse ? 1 : 0;
            if (ord < made.size()) {
                // The record's time is in seconds, Anki's review log in milliseconds.
                collection.addReview(made[ord], answer.time * 1000, answer.right);
                ++m_summary.reviews;
            }
        });
    }

    // The record's answers of the book that still find their question; a record that cannot be read leaves the
    // deck without its history, which a warning says.
    void forEachMatchedAnswer(const std::function<void(std::int32_t, const RecordedAnswer&)>& visit)
    {
        if (m_record == nullptr) {
            return;
        }
        try {
            // An answer whose index and digest lead to no question is passed over without a
            // notice.
            m_record->forEachAnswer(m_owner.m_key, [&](const RecordedAnswer& answer) {
                if (const std::optional<std::int32_t> index = m_matcher.match(answer.index, answer.digest)) {
                    visit(*index, answer);
                }
            });
        } catch (const LearningRecord::Error& error) {
            warn(describe(error));
            // Clearing the Job's own pointer makes a later pass return at once, so the warning is
            // given a single time. The AnkiExport keeps its pointer for another run.
            m_record = nullptr;
        }
    }

    bool package(const std::string& path, std::int32_t count)
    {
        const std::string written = m_scratch.file("deck.apkg");
        PackageWriter writer(written);
        writer.add("collection.anki2", m_scratch.file("collection.anki2"), true);
        writer.add("media", m_scratch.file("media"), true);
        // The names run without a gap from 0, as addMedia numbered them.
        for (std::size_t entry = 0; entry < m_mediaNames.size(); ++entry) {
            // Pictures are compressed already; sounds are not.
            const std::string name = std::to_string(entry);
            writer.add(name, m_scratch.file(name), false);
        }
        try {
            // The fraction done is scaled to the second half of the work: 0.5 with 50 questions
            // reports 75 of 100.
            writer.finish([&](double done) {
                return tell(std::size_t(count) + std::size_t(done * count), 2 * std::size_t(count));
            });
        } catch (const PackageWriter::Failure& failure) {
            // An error of 0 stands for a cancel through the callback above, not for a failure;
            // other values go on to AnkiExport::run.
            if (failure.error == 0) {
                return false;
            }
            throw;
        }
        // The contents must reach the disk before the new name does, or a crash just after the
        // rename could leave the output's name on an incomplete file.
        File(written, File::Mode::ReadWrite).flush();
        File::rename(written, path);
        // What the export says is what the disk holds: a package whose name may not outlast a crash is taken back.
        try {
            File::syncDirectoryOf(path);
        } catch (const File::Failure&) {
            ::unlink(path.c_str());
            throw;
        }
        return true;
    }

    // The scratch files are read once, into the package, and never need to outlast a crash: only the package is
    // flushed to the disk.
    static void writeFile(const std::string& path, std::string_view bytes)
    {
        File file(path, File::Mode::CreateTruncate);
        file.write(bytes.data(), bytes.size());
    }

    void warn(std::string text) { m_owner.m_notices.tell({Notice::Kind::Warning, std::move(text)}); }

    // Without a progress function the export simply goes on.
    bool tell(std::size_t done, std::size_t total) { return !m_owner.m_progress || m_owner.m_progress(done, total); }

    AnkiExport& m_owner;
    Summary& m_summary;
    ScratchDirectory m_scratch;
    // The record is read twice, and its questions found once: the matcher keeps the digests it reads.
    LearningRecord* m_record;
    RecordMatcher m_matcher;
    JsonWriter m_media;
    // From a media file's name to its number in the package, given in order of first use.
    std::unordered_map<std::string, std::size_t> m_mediaNames;
    // How many questions with each digest have been added so far.
    std::unordered_map<std::uint64_t, int> m_seen;
};

const char* messageOf(AnkiExport::Code code)
{
    return messageIn(kMessages, code);
}

std::string AnkiExport::Summary::sentence(const std::string& path) const
{
    return path + ": " + std::to_string(questions) + " 問 (カード " + std::to_string(cards) + " 枚、画像 " +
           std::to_string(pictures) + "、音声 " + std::to_string(sounds) + "、記録 " + std::to_string(reviews) +
           " 件) を書き出しました。";
}

// The book, the record and the notice sink are held by reference or pointer, so they must outlive
// this object.
AnkiExport::AnkiExport(BookStore& book, std::string deckName, LearningRecord* record, std::string key,
                       NoticeSink& notices)
    : m_book(book),
      m_deckName(std::move(deckName)),
      m_record(record),
      m_key(std::move(key)),
      m_notices(notices)
{
}

bool AnkiExport::run(const std::string& path, Summary& summary)
{
    const std::string folder = TemporaryFile::directoryOf(path);
    // "/." follows a folder that is a link, as the output will be written through it.
    const std::optional<Directory::Entry> status = Directory::status(folder + "/.");
    if (!status || status->kind != Directory::Kind::Directory) {
        // ENOTDIR when something other than a folder is found, ENOENT when nothing is.
        throw Error(FolderMissing, ErrorCause{.file = folder, .reason = status ? ENOTDIR : ENOENT});
    }
    // Counting starts afresh with each run; after a cancel or a failure the summary holds what had
    // been counted up to then.
    summary = {};
    try {
        // The Job is built inside the try, so a File::Failure from its constructor is reported
        // like one from the run itself, and the Job is gone before a handler starts.
        Job job(*this, folder, summary);
        return job.run(path);
    } catch (const File::Failure& failure) {
        throw writeFailure(path, failure.error);
    } catch (const AnkiCollectionWriter::Failure& failure) {
        throw writeFailure(path, failure.error);
    } catch (const PackageWriter::Failure& failure) {
        throw writeFailure(path, failure.error);
    }
}

} // namespace sumire
