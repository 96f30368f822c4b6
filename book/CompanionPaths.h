#pragma once

#include <array>
#include <string>

namespace sumire {

// The texts, images, sounds and supplementary files of a book: the index path with its last three
// characters replaced by "Q_A", "FIG", "SND" and "ETC".
std::array<std::string, 4> companionPaths(const std::string& indexPath);

// The rollback journal of a book's edits, made the same way with "JNL".
std::string journalPath(const std::string& indexPath);

// Where a journal is written before it takes its name, so that a half-written one is never read as a journal.
std::string journalDraftPath(const std::string& journalPath);

// Where the `n`th journal that proved nothing is kept aside, unapplied: TANGO.JNL.kept, TANGO.JNL.kept2, ...
std::string keptJournalPath(const std::string& journalPath, int n);

// True when `name`, the last component of a path, is one of the journals kept aside from `journalName`'s.
bool isKeptJournalName(const std::string& journalName, const std::string& name);

} // namespace sumire
