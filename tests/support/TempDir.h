#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sumire::test {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // The path of `name` inside the directory.
    std::string file(const std::string& name) const;

private:
    std::string m_path;
};

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::string& path);
// The file's bytes as a string, for comparing texts.
std::string readText(const std::string& path);
// The names of the entries of `directory`, sorted.
std::vector<std::string> filesIn(const std::string& directory);
void writeFile(const std::string& path, const Bytes& bytes);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);

} // namespace sumire::test
