#include "book/Book.h"

#include "book/CompanionPaths.h"
#include "book/ContentSegments.h"
#include "book/Question.h"
#include "storage/MessagePresenter.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <type_traits>

namespace sumire {

namespace {

const char* const kMessages[] = {
    "問題情報ファイルが見つかりません。",
    "問題ファイルが見つかりません。",
    "画像ファイルが見つかりません。",
    "音声ファイルが見つかりません。",
    "追加データファイルが見つかりません。",
    "問題情報ファイルのサイズが異常です。",
    "問題情報ファイルが異常です。",
    "問題ファイルが異常です。",
    "画像ファイルが異常です。",
    "音声ファイルが異常です。",
    "追加データファイルが異常です。",
    "問題集が選択されていません。",
    "問題集に問題が登録されていません。",
    "全ての問題を出題しました。",
    "出題が出来ません。",
    "問題の追加に失敗しました。",
    "ファイルへの出力に失敗しました。",
    "異常な問題番号です。",
    "編集のための問題が選択されていません。",
    "問題の削除に失敗しました。\n致命的なエラーです。",
    "問題の変更に失敗しました。\n致命的なエラーです。",
    "問題数が上限に達しました。\nこれ以上問題を追加することは出来ません。",
};

// The records are read and written in place: in memory they are the bytes of the index file.
static_assert(std::endian::native == std::endian::little, "index records are kept in their file order");
static_assert(sizeof(IndexRecord) == IndexRecord::kSize && std::is_trivial_v<IndexRecord>);

void writeRecordsAt(File& file, std::span<const IndexRecord> records, std::int32_t first)
{
    file.writeAt(records.data(), records.size_bytes(), static_cast<std::uint64_t>(first) * IndexRecord::kSize);
}

} // namespace

namespace {

std::function<void()> g_journalFoundHook;

} // namespace

Book::Error::Error(std::int32_t code, int reason, std::string file)
    : sumire::Error(fromTable(code, kMessages)), reason(reason), file(std::move(file))
{
}

void Book::setJournalFoundHook(std::function<void()> hook)
{
    g_journalFoundHook = std::move(hook);
}

void Book::rethrowAs(Code code)
{
    try {
        throw;
    } catch (const Error& error) {
        throw Error(code, error.reason, error.file);
    } catch (...) {
        throw Error(code);
    }
}

Book::~Book()
{
    Book::close();
}

void Book::close() noexcept
{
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

// Only the changed records go back, a run of neighbours in one call, so that closing a large book after a
// few answers writes a few records, not the whole index.
void Book::writeBack() noexcept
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
        MessagePresenter::current().show("問題集を閉じるのに失敗しました。", "すみれ舎", MessagePresenter::Icon::Error);
    }
}

bool Book::isOpen() const
{
    return m_index.isOpen();
}

std::int32_t Book::count() const
{
    return m_count;
}

std::span<const IndexRecord> Book::records() const
{
    return std::span(m_records).first(static_cast<std::size_t>(m_count));
}

const std::string& Book::indexPath() const
{
    return m_indexPath;
}

bool Book::dirty() const
{
    return !m_changed.empty();
}

bool Book::readOnly() const
{
    return m_readOnly;
}

void Book::resetCounts(std::span<const std::int32_t> indices)
{
    if (!isOpen()) {
        throw Error(NotOpen);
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

void Book::readQuestion(std::int32_t index, Question& question, Pictures pictures)
{
    checkIndex(index);
    Question read;
    for (const bool answerSide : {false, true}) {
        for (const DataFile file : kDataFiles) {
            const auto i = static_cast<std::size_t>(file);
            readSegment(m_readAhead[i], m_dataFiles[i], dataLength(file), file, segmentPlace(index, file, answerSide),
                        answerSide ? read.answerSide : read.questionSide, pictures);
        }
    }
    question = std::move(read);
}

SegmentPlace Book::segmentPlace(std::int32_t index, DataFile file, bool answerSide) const
{
    const IndexRecord& record = m_records[static_cast<std::size_t>(index)];
    if (!answerSide) {
        return {record.questionOffset(file), record.answerOffset(file)};
    }
    const std::uint64_t end =
        index + 1 < m_count ? m_records[static_cast<std::size_t>(index) + 1].questionOffset(file) : dataLength(file);
    return {record.answerOffset(file), static_cast<std::uint32_t>(std::min<std::uint64_t>(end, UINT32_MAX))};
}

void Book::openIndex(const std::string& path, bool readOnly)
{
    m_indexPath = path;
    m_readOnly = readOnly;
    // The journal is named like the data files; an index with its name would be overwritten by it.
    if (journalPath(path) == path) {
        throw Error(IndexNotFound);
    }
    recoverJournal(path);
    const std::uint64_t size = platformCall(IndexNotFound, [&] {
        if (readOnly) {
            m_index.open(path, File::Mode::Read, File::Share::Readers);
        } else {
            m_index.open(path, File::Mode::ReadWrite, File::Share::Exclusive);
        }
        return m_index.length();
    });
    // No book holds more questions than the limit, so an index that claims more is not one of ours, and
    // its records are never allocated.
    if (size % IndexRecord::kSize != 0 || size / IndexRecord::kSize > static_cast<std::uint64_t>(kMaxQuestions)) {
        throw Error(IndexSizeInvalid);
    }
    m_count = static_cast<std::int32_t>(size / IndexRecord::kSize);
}

void Book::loadRecords(std::size_t capacity)
{
    m_records.resize(std::max(capacity, static_cast<std::size_t>(m_count)));
    const std::size_t size = static_cast<std::size_t>(m_count) * IndexRecord::kSize;
    if (platformCall(IndexSizeInvalid, [&] { return m_index.readAt(m_records.data(), size, 0); }) != size) {
        throw Error(IndexSizeInvalid);
    }
    // Every data file starts with the first question's question side.
    if (m_count > 0 && std::ranges::any_of(kDataFiles, [&](DataFile f) { return m_records[0].questionOffset(f); })) {
        throw Error(IndexInvalid);
    }
}

void Book::openDataFiles(File::Mode mode)
{
    const auto paths = companionPaths(m_indexPath);
    for (const DataFile file : kDataFiles) {
        const auto i = static_cast<std::size_t>(file);
        platformCall(notFoundCode(file), [&] {
            if (m_readOnly) {
                m_dataFiles[i].open(paths[i], File::Mode::Read, File::Share::Readers);
            } else {
                m_dataFiles[i].open(paths[i], mode, File::Share::Exclusive);
            }
            m_dataLengths[i] = m_dataFiles[i].length();
        });
    }
}

Book::Code Book::notFoundCode(DataFile file)
{
    return static_cast<Code>(TextsNotFound + static_cast<std::int32_t>(file));
}

void Book::checkIndex(std::int32_t index) const
{
    if (index < 0 || index >= m_count) {
        throw Error(BadQuestionIndex);
    }
}

File& Book::dataFile(DataFile file)
{
    m_readAhead[static_cast<std::size_t>(file)].clear();
    return m_dataFiles[static_cast<std::size_t>(file)];
}

File& Book::indexFile()
{
    return m_index;
}

Journal::Files Book::bookFiles()
{
    for (ReadAhead& reader : m_readAhead) {
        reader.clear();
    }
    return {&m_index, &m_dataFiles[0], &m_dataFiles[1], &m_dataFiles[2], &m_dataFiles[3]};
}

void Book::writeIndexFrom(std::int32_t first)
{
    writeRecordsAt(m_index, records().subspan(static_cast<std::size_t>(first)), first);
}

void Book::markChanged(std::int32_t index)
{
    m_changed.push_back(index);
}

std::uint64_t Book::dataLength(DataFile file) const
{
    return m_dataLengths[static_cast<std::size_t>(file)];
}

void Book::setDataLength(DataFile file, std::uint64_t length)
{
    m_dataLengths[static_cast<std::size_t>(file)] = length;
}

void Book::closeWithoutWriteBack() noexcept
{
    m_changed.clear();
    close();
}

// An edit that was cut off (a crash, a power cut, a failure whose own undo failed) left its journal
// behind. Only the holder of the book's files may act on it: whoever holds them may be in the middle of
// the very edit it belongs to, or may have just finished it and removed its journal. So the five files are
// taken exclusively first, and only then is the journal opened: one found under the lock belongs to an
// edit that nobody is running any more. While someone else holds the book it is refused as in use.
void Book::recoverJournal(const std::string& indexPath)
{
    const std::string path = journalPath(indexPath);
    if (!platformCall(IndexNotFound, [&] { return File::exists(path); })) {
        return;
    }
    if (g_journalFoundHook) {
        g_journalFoundHook();
    }
    File index;
    std::array<File, kDataFiles.size()> data;
    platformCall(IndexNotFound, [&] { index.open(indexPath, File::Mode::ReadWrite, File::Share::Exclusive); });
    const auto paths = companionPaths(indexPath);
    for (const DataFile file : kDataFiles) {
        const auto i = static_cast<std::size_t>(file);
        platformCall(notFoundCode(file), [&] { data[i].open(paths[i], File::Mode::ReadWrite, File::Share::Exclusive); });
    }
    File journal;
    try {
        journal.open(path, File::Mode::ReadWrite, File::Share::Exclusive);
    } catch (const File::Failure& failure) {
        // The edit finished between the look and the lock.
        if (failure.error == ENOENT) {
            return;
        }
        throw Error(IndexNotFound, failure.error, failure.path);
    }
    const Journal::Files files{&index, &data[0], &data[1], &data[2], &data[3]};
    Journal::Header header;
    const Journal::State state = platformCall(IndexInvalid, [&] { return Journal::read(journal, header); });
    if (state == Journal::State::Damaged) {
        keepAside(path, "が壊れているため");
    }
    if (state == Journal::State::Whole &&
        !platformCall(IndexInvalid, [&] { return Journal::belongsTo(header, files); })) {
        keepAside(path, "がこの問題集のものではないため");
    }
    platformCall(IndexInvalid, [&] {
        // A journal cut short was still being written when the edit stopped: no file was touched yet.
        if (state == Journal::State::Whole) {
            Journal::restore(journal, header, files);
        }
        File::remove(path);
        journal.close();
        try {
            File::syncDirectoryOf(path);
        } catch (const File::Failure&) {
        }
    });
}

void Book::keepAside(const std::string& path, const char* why)
{
    const std::string kept = platformCall(IndexInvalid, [&] {
        std::string name = path + ".kept";
        for (int n = 2; File::exists(name); ++n) {
            name = path + ".kept" + std::to_string(n);
        }
        File::rename(path, name);
        File::syncDirectoryOf(path);
        return name;
    });
    const std::string text =
        "途中で止まった編集の記録 " + path + " " + why + "、問題集に当てずに " + kept + " として残しました。";
    MessagePresenter::current().show(text.c_str(), "すみれ舎", MessagePresenter::Icon::Warning);
    throw Error(IndexInvalid);
}

} // namespace sumire
