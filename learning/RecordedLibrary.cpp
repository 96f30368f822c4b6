/*
 * Removes books, groups or the whole data directory through the library, and then takes the
 * answers under the same path out of the learning record. The library goes first, so a removal
 * that raises leaves the record untouched.
 */
#include "learning/RecordedLibrary.h"

#include "learning/LearningRecord.h"

namespace sumire {

RecordedLibrary::RecordedLibrary(const Library& library, NoticeSink& notices)
    : m_library(library),
      m_folder(ProgramFolder::holding(library.dataDirectory())),
      m_notices(notices)
{
}

void RecordedLibrary::removeBook(const std::string& indexPath) const
{
    m_library.removeBook(indexPath);
    forget(indexPath);
}

void RecordedLibrary::removeGroup(const std::string& directory) const
{
    m_library.removeTree(directory, true);
    forget(directory);
}

void RecordedLibrary::removeAll() const
{
    m_library.removeTree(m_library.dataDirectory(), false);
    forget(m_library.dataDirectory());
}

void RecordedLibrary::forget(const std::string& path) const
{
    try {
        // Opened inside the try, so a record that fails to open is told as a notice too.
        LearningRecord record(m_folder.recordFile());
        record.remove(m_folder.bookKey(path));
    } catch (const LearningRecord::Error& error) {
        m_notices.tell({Notice::Kind::Caution, describe(error) + "\n学習の記録は削除していません。"});
    }
}

} // namespace sumire
