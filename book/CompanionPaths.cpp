#include "book/CompanionPaths.h"

namespace sumire {

std::array<std::string, 4> companionPaths(const std::string& indexPath)
{
    static const char* const kExtensions[] = {"Q_A", "FIG", "SND", "ETC"};
    std::array<std::string, 4> paths;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::size_t keep = indexPath.size() >= 3 ? indexPath.size() - 3 : 0;
        paths[i] = indexPath.substr(0, keep) + kExtensions[i];
    }
    return paths;
}

} // namespace sumire
