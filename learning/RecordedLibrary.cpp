#include "learning/RecordedLibrary.h"

#include "learning/LearningRecord.h"

namespace sumire {

RecordedLibrary::RecordedLibrary(const Library& library)
    : m_library(library),
      m_folder(ProgramFolder::holding(library.dataDirectory()))
{
}

std::optional<std::string> RecordedLibrary::removeBook(const std::string& indexPath) const
{
    m_library.removeBook(indexPath);
    return forget(indexPath);
}

std::optional<std::string> RecordedLibrary::removeGroup(const std::string& directory) const
{
    m_library.removeTree(directory, true);
    return forget(directory);
}

std::optional<std::string> RecordedLibrary::removeAll() const
{
    m_library.removeTree(m_library.dataDirectory(), false);
    return forget(m_library.dataDirectory());
}

std::optional<std::string> RecordedLibrary::forget(const std::string& path) const
{
    try {
        LearningRecord record(m_folder.recordFile());
        record.remove(m_folder.bookKey(path));
        return std::nullopt;
    } catch (const LearningRecord::Error& error) {
        return describe(error) + "\n学習の記録は削除していません。";
    }
}

} // namespace sumire
