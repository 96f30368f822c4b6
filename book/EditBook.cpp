#include "book/EditBook.h"

#include <algorithm>

namespace sumire {

namespace {

constexpr std::size_t kMinimumCapacity = 8;

} // namespace

EditBook::~EditBook()
{
    EditBook::close();
}

void EditBook::open(const std::string& path)
{
    close();
    try {
        openIndex(path);
        loadRecords(std::max(2 * static_cast<std::size_t>(count()), kMinimumCapacity));
        openDataFiles(File::Mode::ReadWrite);
        writeSentinel();
    } catch (...) {
        close();
        throw;
    }
}

void EditBook::close() noexcept
{
    m_editIndex = -1;
    Book::close();
}

std::int32_t EditBook::capacity() const
{
    return static_cast<std::int32_t>(m_records.size());
}

std::int32_t EditBook::editIndex() const
{
    return m_editIndex;
}

const IndexRecord& EditBook::sentinel() const
{
    return m_records.at(static_cast<std::size_t>(m_count));
}

void EditBook::writeSentinel()
{
    IndexRecord& sentinel = m_records[static_cast<std::size_t>(m_count)];
    for (const DataFile file : kDataFiles) {
        sentinel.questionOffset(file) =
            platformCall(notFoundCode(file), [&] { return static_cast<std::uint32_t>(dataFile(file).length()); });
    }
}

} // namespace sumire
