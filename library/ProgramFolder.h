#pragma once

#include <string>

namespace sumire {

// The folder of the program and of what it keeps: the data directory "DATA" of books and groups, the settings
// "SUMIRE.DAT", our own preferences "SUMIRE.INI" and the learning record "SUMIRE.DB", each beside the others.
class ProgramFolder {
public:
    static constexpr const char* kDataDirectory = "DATA";
    static constexpr const char* kSettingsFile = "SUMIRE.DAT";
    static constexpr const char* kPreferencesFile = "SUMIRE.INI";
    static constexpr const char* kRecordFile = "SUMIRE.DB";

    // `folder` is taken as a directory whether or not it ends with "/".
    explicit ProgramFolder(std::string folder);
    // The program folder that holds the data directory `dataDirectory` (with or without its trailing "/").
    static ProgramFolder holding(const std::string& dataDirectory);

    const std::string& path() const { return m_path; }
    // The data directory's path, ending with "/".
    std::string dataDirectory() const;
    std::string settingsFile() const;
    std::string preferencesFile() const;
    std::string recordFile() const;

    // How the learning record names the book or group at `path`: its path under the data directory
    // ("英単語/基本.IDX", a group as "英単語/"), so that the record follows the folder when it is moved. A book
    // outside the data directory is named by its absolute path.
    std::string bookKey(const std::string& path) const;

private:
    std::string file(const char* name) const;

    std::string m_path;
};

} // namespace sumire
