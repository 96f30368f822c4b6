/*
 * Derives the names of a book's other files from the index path by string work alone, never
 * looking at the disk.
 */
#include "book/CompanionPaths.h"

#include <algorithm>

namespace sumire {

namespace {

const std::string kKept = ".kept";

std::string withExtension(const std::string& indexPath, const char* extension)
{
    // Below three characters the subtraction would wrap around, so nothing is kept and the result
    // is the bare extension.
    const std::size_t keep = indexPath.size() >= 3 ? indexPath.size() - 3 : 0;
    return indexPath.substr(0, keep) + extension;
}

} // namespace

std::array<std::string, 4> companionPaths(const std::string& indexPath)
{
    // BookStore indexes the result by DataFile value, so this order must match that enum's.
    static const char* const kExtensions[] = {"Q_A", "FIG", "SND", "ETC"};
    std::array<std::string, 4> paths;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        paths[i] = withExtension(indexPath, kExtensions[i]);
    }
    return paths;
}

std::string journalPath(const std::string& indexPath)
{
    return withExtension(indexPath, "JNL");
}

std::string journalDraftPath(const std::string& journalPath)
{
    return journalPath + ".new";
}

std::string keptJournalPath(const std::string& journalPath, int n)
{
    return journalPath + kKept + (n > 1 ? std::to_string(n) : std::string());
}

bool isKeptJournalName(const std::string& journalName, const std::string& name)
{
    const std::string prefix = journalName + kKept;
    if (name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    // An empty tail passes too, which admits the unnumbered first name: "TANGO.JNL.kept" and
    // "TANGO.JNL.kept2" match, "TANGO.JNL.kept.2" fails at the dot.
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace sumire
