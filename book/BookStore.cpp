#include "book/BookStore.h"

#include "book/CompanionPaths.h"
#include "book/ContentSegments.h"
#include "book/LayoutCheck.h"
#include "book/Question.h"
#include "book/QuestionNumber.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <new>
#include <type_traits>
#include <utility>

namespace sumire {

namespace {

// The records are read and written in place: in memory they are the bytes of the index file.
static_assert(std::endian::native == std::endian::little, "index records are kept in their file order");
static_assert(sizeof(IndexRecord) == IndexRecord::kSize && std::is_trivial_v<IndexRecord>);

void writeRecordsAt(File& file, std::span<const IndexRecord> records, std::int32_t first)
{
    file.writeAt(records.data(), records.size_bytes(), static_cast<std::uint64_t>(first) * IndexRecord::kSize);
}

std::function<void()> g_journalFoundHook;

} // namespace

void BookStore::setJournalFoundHook(std::function<void()> hook)
{
    g_journalFoundHook = std::move(hook);
}

BookStore::~BookStore()
{
    close();
}

void BookStore::open(const std::string& path, Access access, SlotsFor slotsFor)
{
    close();
    try {
        openIndex(path, access == Access::Shared);
        loadRecords(slotsFor(m_count));
        openDataFiles(access == Access::Edit ? File::Mode::ReadWrite : File::Mode::Read);
        // With a journal kept aside nothing vouches for the book any more but its own layout.
        if (m_keptAside) {
            checkLayout(0, Book::IndexInvalid);
        }
    } catch (...) {
        close();
        throw;
    }
}

void BookStore::close() noexcept
{
    m_keptAside = false;
    if (!m_changed.empty() && !m_readOnly) {
        writeBack();
    }
    m_records = {};
    m_changed = {};
    m_count = 0;
    m_dataLengths = {};
    m_readAhead = {};
    m_readOnly = false;
    m_indexPath.clear();
    m_index.close();
    for (File& file : m_dataFiles) {
        file.close();
    }
}

void BookStore::closeWithoutWriteBack() noexcept
{
    m_changed.clear();
    close();
}

// Only the changed records go back, a run of neighbours in one call, so that closing a large book after a
// few answers writes a few records, not the whole index.
void BookStore::writeBack() noexcept
{
    try {
        std::ranges::sort(m_changed);
        const auto changed = std::span(m_changed).first(
            static_cast<std::size_t>(std::ranges::lower_bound(m_changed, m_count) - m_changed.begin()));
        for (std::size_t i = 0; i < changed.size();) {
            std::size_t j = i + 1;
            while (j < changed.size() && changed[j] <= changed[j - 1] + 1) {
                ++j;
            }
            const std::int32_t first = changed[i];
            const auto runLength = static_cast<std::size_t>(changed[j - 1] - first + 1);
            writeRecordsAt(m_index, records().subspan(static_cast<std::size_t>(first), runLength), first);
            i = j;
        }
        m_changed.clear();
    } catch (const File::Failure&) {
        // The changes since the book was opened are lost, and no caller is left to raise this to.
        try {
            tell(Notice::Kind::Failure, "問題集を閉じるのに失敗しました。");
        } catch (const std::bad_alloc&) {
            // Without the memory for a notice the failure goes untold; the store still ends closed.
        }
    }
}

bool BookStore::isOpen() const
{
    return m_index.isOpen();
}

std::int32_t BookStore::count() const
{
    return m_count;
}

std::span<const IndexRecord> BookStore::records() const
{
    return std::span(m_records).first(static_cast<std::size_t>(m_count));
}

const std::string& BookStore::indexPath() const
{
    return m_indexPath;
}

bool BookStore::dirty() const
{
    return !m_changed.empty();
}

bool BookStore::readOnly() const
{
    return m_readOnly;
}

void BookStore::checkIndex(std::int32_t index) const
{
    if (index < 0 || index >= m_count) {
        throw Book::Error(Book::BadQuestionIndex);
    }
}

void BookStore::readQuestion(std::int32_t index, Question& question, Book::Pictures pictures)
{
    readFiles(index, question, pictures, kDataFiles);
}

void BookStore::readTexts(std::int32_t index, Question& question)
{
    const DataFile texts[] = {DataFile::Texts};
    readFiles(index, question, Book::Pictures::Measured, texts);
}

void BookStore::readFiles(std::int32_t index, Question& question, Book::Pictures pictures,
                          std::span<const DataFile> files)
{
    checkIndex(index);
    Question read;
    for (const bool answerSide : {false, true}) {
        for (const DataFile file : files) {
            const auto i = static_cast<std::size_t>(file);
            try {
                readSegment(m_readAhead[i], m_dataFiles[i], dataLength(file), file,
                            segmentPlace(index, file, answerSide), answerSide ? read.answerSide : read.questionSide,
                            pictures);
            } catch (const Book::Error& error) {
                if (!error.cause.file.empty() || error.cause.reason != 0) {
                    throw;
                }
                throw Book::Error(error.kind(), faultIn(companionPaths(m_indexPath)[i], readFault(index, file)));
            }
        }
    }
    question = std::move(read);
}

// What the layout check finds wrong with question `index` in `file`, or that its content cannot be read.
std::string BookStore::readFault(std::int32_t index, DataFile file)
{
    try {
        LayoutCheck check(records());
        check.checkFile(file, m_dataFiles[static_cast<std::size_t>(file)], dataLength(file), index);
        for (const LayoutCheck::Problem& problem : check.problems()) {
            if (problem.number == index + 1) {
                return problemText(problem);
            }
        }
    } catch (const File::Failure&) {
        // A file that cannot even be read again says no more than that the content is damaged.
    }
    return QuestionNumber::of(index) + ": " + LayoutCheck::fileName(file) + "の内容を読めません。";
}

std::string BookStore::problemText(const LayoutCheck::Problem& problem)
{
    return (problem.number > 0 ? QuestionNumber::of(problem.number - 1) + ": " : std::string()) + problem.message;
}

ErrorCause BookStore::faultIn(const std::string& file, const std::string& what)
{
    ErrorCause cause;
    cause.file = file;
    // The cause stands inside the sentence's brackets, where a full stop of its own does not belong.
    cause.detail = what.ends_with("。") ? what.substr(0, what.size() - std::string("。").size()) : what;
    return cause;
}

SegmentPlace BookStore::segmentPlace(std::int32_t index, DataFile file, bool answerSide) const
{
    const IndexRecord& record = m_records[static_cast<std::size_t>(index)];
    if (!answerSide) {
        return {record.questionOffset(file), record.answerOffset(file)};
    }
    const std::uint64_t end =
        index + 1 < m_count ? m_records[static_cast<std::size_t>(index) + 1].questionOffset(file) : dataLength(file);
    return {record.answerOffset(file), static_cast<std::uint32_t>(std::min<std::uint64_t>(end, UINT32_MAX))};
}

void BookStore::resetCounts(std::span<const std::int32_t> indices)
{
    if (!isOpen()) {
        throw Book::Error(Book::NotOpen);
    }
    for (const std::int32_t index : indices) {
        checkIndex(index);
        IndexRecord& record = m_records[static_cast<std::size_t>(index)];
        record.rightCount = 0;
        record.askedCount = 0;
    }
    for (const std::int32_t index : indices) {
        markChanged(index);
    }
}

std::span<IndexRecord> BookStore::recordSlots()
{
    return m_records;
}

std::span<const IndexRecord> BookStore::recordSlots() const
{
    return m_records;
}

void BookStore::growRecordSlots(std::size_t size)
{
    m_records.resize(std::max(size, m_records.size()));
}

void BookStore::setCount(std::int32_t count)
{
    m_count = std::min(count, static_cast<std::int32_t>(m_records.size()));
}

void BookStore::markChanged(std::int32_t index)
{
    m_changed.push_back(index);
}

File& BookStore::dataFile(DataFile file)
{
    m_readAhead[static_cast<std::size_t>(file)].clear();
    return m_dataFiles[static_cast<std::size_t>(file)];
}

Journal::Files BookStore::journalFiles()
{
    for (ReadAhead& reader : m_readAhead) {
        reader.clear();
    }
    return {&m_index, &m_dataFiles[0], &m_dataFiles[1], &m_dataFiles[2], &m_dataFiles[3]};
}

void BookStore::writeIndexFrom(std::int32_t first)
{
    writeRecordsAt(m_index, records().subspan(static_cast<std::size_t>(first)), first);
}

std::uint64_t BookStore::dataLength(DataFile file) const
{
    return m_dataLengths[static_cast<std::size_t>(file)];
}

void BookStore::setDataLength(DataFile file, std::uint64_t length)
{
    m_dataLengths[static_cast<std::size_t>(file)] = length;
}

void BookStore::openIndex(const std::string& path, bool shared)
{
    m_indexPath = path;
    m_readOnly = shared;
    // The journal is named like the data files; an index with its name would be overwritten by it.
    if (journalPath(path) == path) {
        throw Book::Error(Book::IndexNotFound);
    }
    recoverJournal(path);
    const std::uint64_t size = Book::platformCall(Book::IndexNotFound, [&] {
        if (shared) {
            m_index.open(path, File::Mode::Read, File::Share::Readers);
        } else {
            m_index.open(path, File::Mode::ReadWrite, File::Share::Exclusive);
        }
        return m_index.length();
    });
    // No book holds more questions than the limit, so an index that claims more is not one of ours, and
    // its records are never allocated.
    if (size % IndexRecord::kSize != 0 || size / IndexRecord::kSize > static_cast<std::uint64_t>(Book::kMaxQuestions)) {
        throw Book::Error(Book::IndexSizeInvalid);
    }
    m_count = static_cast<std::int32_t>(size / IndexRecord::kSize);
}

void BookStore::loadRecords(std::size_t slotCount)
{
    m_records.resize(std::max(slotCount, static_cast<std::size_t>(m_count)));
    const std::size_t size = static_cast<std::size_t>(m_count) * IndexRecord::kSize;
    if (Book::platformCall(Book::IndexSizeInvalid, [&] { return m_index.readAt(m_records.data(), size, 0); }) != size) {
        throw Book::Error(Book::IndexSizeInvalid);
    }
    // Every data file starts with the first question's question side.
    if (m_count > 0 && std::ranges::any_of(kDataFiles, [&](DataFile f) { return m_records[0].questionOffset(f); })) {
        throw Book::Error(Book::IndexInvalid);
    }
}

void BookStore::openDataFiles(File::Mode mode)
{
    const auto paths = companionPaths(m_indexPath);
    for (const DataFile file : kDataFiles) {
        const auto i = static_cast<std::size_t>(file);
        Book::platformCall(Book::notFound(file), [&] {
            if (m_readOnly) {
                m_dataFiles[i].open(paths[i], File::Mode::Read, File::Share::Readers);
            } else {
                m_dataFiles[i].open(paths[i], mode, File::Share::Exclusive);
            }
            m_dataLengths[i] = m_dataFiles[i].length();
        });
    }
}

// An edit that was cut off (a crash, a power cut, a failure whose own undo failed) left its journal
// behind. Only the holder of the book's files may act on it: whoever holds them may be in the middle of
// the very edit it belongs to, or may have just finished it and removed its journal. So the five files are
// taken exclusively first, and only then is the journal opened: one found under the lock belongs to an
// edit that nobody is running any more. While someone else holds the book it is refused as in use.
// A journal is applied only when it proves the files are its edit's; anything else under its name is kept
// aside, never applied and never deleted.
void BookStore::recoverJournal(const std::string& indexPath)
{
    const std::string path = journalPath(indexPath);
    if (Book::platformCall(Book::IndexNotFound, [&] { return File::entryAt(path); }) == File::Entry::None) {
        return;
    }
    if (g_journalFoundHook) {
        g_journalFoundHook();
    }
    File index;
    std::array<File, kDataFiles.size()> data;
    Book::platformCall(Book::IndexNotFound,
                       [&] { index.open(indexPath, File::Mode::ReadWrite, File::Share::Exclusive); });
    const auto paths = companionPaths(indexPath);
    for (const DataFile file : kDataFiles) {
        const auto i = static_cast<std::size_t>(file);
        Book::platformCall(Book::notFound(file),
                           [&] { data[i].open(paths[i], File::Mode::ReadWrite, File::Share::Exclusive); });
    }
    // The edit finished between the look and the lock.
    const File::Entry entry = Book::platformCall(Book::IndexNotFound, [&] { return File::entryAt(path); });
    if (entry == File::Entry::None) {
        return;
    }
    if (entry == File::Entry::Other) {
        keepAside(path, "が通常のファイルではないため");
        return;
    }
    File journal;
    try {
        journal.open(path, File::Mode::ReadWrite, File::Share::Exclusive);
    } catch (const File::Failure& failure) {
        if (failure.error == ENOENT) {
            return;
        }
        if (failure.error == EISDIR || failure.error == ENODEV || failure.error == ELOOP) {
            keepAside(path, "が通常のファイルではないため");
            return;
        }
        throw Book::Error(Book::IndexNotFound,
                          ErrorCause{.file = failure.path, .reason = failure.error, .writing = true});
    }
    const Journal::Files files{&index, &data[0], &data[1], &data[2], &data[3]};
    Journal::Header header;
    const Journal::State state = Book::platformCall(Book::IndexInvalid, [&] { return Journal::read(journal, header); });
    static const char* const kWhy[] = {nullptr, "が途中で切れているため", "が壊れているため",
                                       "が以前の版の形式で、この問題集のものか確かめられないため"};
    if (state != Journal::State::Whole) {
        journal.close();
        keepAside(path, kWhy[static_cast<std::size_t>(state)]);
        return;
    }
    const std::optional<Journal::AsBefore> asBefore =
        Book::platformCall(Book::IndexInvalid, [&] { return Journal::prove(journal, header, files); });
    if (!asBefore) {
        journal.close();
        keepAside(path, "がこの問題集のものと確かめられないため");
        return;
    }
    Book::platformCall(Book::IndexInvalid, [&] {
        Journal::restore(journal, header, files, *asBefore);
        File::remove(path);
        journal.close();
        try {
            File::syncDirectoryOf(path);
        } catch (const File::Failure&) {
        }
    });
}

void BookStore::keepAside(const std::string& path, const char* why)
{
    const std::string kept = Book::platformCall(Book::IndexInvalid, [&] {
        std::string name = keptJournalPath(path, 1);
        for (int n = 2; File::entryAt(name) != File::Entry::None; ++n) {
            name = keptJournalPath(path, n);
        }
        File::rename(path, name);
        File::syncDirectoryOf(path);
        return name;
    });
    tell(Notice::Kind::Caution,
         "途中で止まった編集の記録 " + path + " " + why + "、問題集に当てずに " + kept + " として残しました。");
    m_keptAside = true;
}

void BookStore::checkLayout(std::int32_t first, Book::Code code)
{
    const auto paths = companionPaths(m_indexPath);
    for (const DataFile file : kDataFiles) {
        const auto i = static_cast<std::size_t>(file);
        const std::vector<LayoutCheck::Problem> problems = Book::platformCall(code, [&] {
            LayoutCheck check(records());
            check.checkFile(file, m_dataFiles[i], dataLength(file), first);
            return check.problems();
        });
        if (!problems.empty()) {
            const std::string what = problemText(problems.front());
            tell(Notice::Kind::Warning, m_indexPath + ": " + what);
            throw Book::Error(code, faultIn(paths[i], what));
        }
    }
}

void BookStore::tell(Notice::Kind kind, std::string text)
{
    m_notices.tell({kind, std::move(text)});
}

} // namespace sumire
