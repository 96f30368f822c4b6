/*
 * Derives each sibling path from the index path by text alone: three characters are cut off and an
 * extension is appended, with no check for a dot.
 */
#include "book/CompanionPaths.h"

namespace sumire {

namespace {

std::string withExtension(const std::string& indexPath, const char* extension)
{
    // A path shorter than three characters keeps nothing, so "ab" gives "Q_A"; unguarded, the
    // unsigned subtraction would wrap.
    const std::size_t keep = indexPath.size() >= 3 ? indexPath.size() - 3 : 0;
    return indexPath.substr(0, keep) + extension;
}

} // namespace

std::array<std::string, 4> companionPaths(const std::string& indexPath)
{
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

} // namespace sumire
