/*
 * Works out the paths of the files kept in one folder, and the key under which a book or group is
 * recorded. The folder is stored without trailing slashes, and file() joins each name to it, so
 * the public path methods need no slash handling of their own. Only bookKey() consults the file
 * system; the rest is plain text work.
 */
#include "library/ProgramFolder.h"

#include <filesystem>

namespace sumire {

namespace {

std::string withoutTrailingSlashes(std::string path)
{
    // Stops at one character so that the root "/" survives.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::filesystem::path normal(const std::string& path)
{
    std::error_code ignored;
    // Resolves symbolic links as far as the path exists, so a book not yet on disk still gets a
    // name. Errors give an empty path, for which the text is tidied instead.
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored);
    return full.empty() ? std::filesystem::path(path).lexically_normal() : full;
}

} // namespace

ProgramFolder::ProgramFolder(std::string folder) : m_path(withoutTrailingSlashes(std::move(folder))) {}

ProgramFolder ProgramFolder::holding(const std::string& dataDirectory)
{
    const std::string data = withoutTrailingSlashes(dataDirectory);
    const std::size_t slash = data.rfind('/');
    // "/opt/app/DATA/" gives "/opt/app", a bare "DATA" gives "." and "/DATA" gives "/", where
    // substr would return an empty string.
    return ProgramFolder(slash == std::string::npos ? "." : slash == 0 ? "/" : data.substr(0, slash));
}

std::string ProgramFolder::dataDirectory() const
{
    return file(kDataDirectory) + "/";
}

std::string ProgramFolder::settingsFile() const
{
    return file(kSettingsFile);
}

std::string ProgramFolder::preferencesFile() const
{
    return file(kPreferencesFile);
}

std::string ProgramFolder::recordFile() const
{
    return file(kRecordFile);
}

std::string ProgramFolder::file(const char* name) const
{
    return (m_path == "/" ? "" : m_path) + "/" + name;
}

std::string ProgramFolder::bookKey(const std::string& path) const
{
    // Noted before normal(), which can drop the trailing slash that marks a group.
    const bool group = !path.empty() && path.back() == '/';
    const std::filesystem::path root = normal(dataDirectory());
    const std::filesystem::path full = normal(path);
    const std::filesystem::path relative = full.lexically_relative(root);
    // Compares the first component as a whole, so a book named "..a" still counts as inside.
    std::string key = relative.empty() || *relative.begin() == ".." ? full.string() : relative.string();
    // The data directory itself is relative to itself as "."; its key is empty, and stays so
    // without a slash.
    if (key == ".") {
        key.clear();
    }
    if (group && !key.empty() && key.back() != '/') {
        key += '/';
    }
    return key;
}

} // namespace sumire
