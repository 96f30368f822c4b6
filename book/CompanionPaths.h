#pragma once

#include <array>
#include <string>

namespace sumire {

// The texts, images, sounds and supplementary files of a book: the index path with its last three
// characters replaced by "Q_A", "FIG", "SND" and "ETC".
std::array<std::string, 4> companionPaths(const std::string& indexPath);

// The rollback journal of a book's edits, made the same way with "JNL".
std::string journalPath(const std::string& indexPath);

} // namespace sumire
