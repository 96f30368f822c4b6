#pragma once

#include <string>

namespace sumire {

// A private directory for the files of a job that is not done yet, removed with everything in it when the
// object goes, unless the job has moved out what it keeps: a result appears whole or not at all.
class ScratchDirectory {
public:
    // Creates the directory in `parent`, a hidden name beginning with `stem`; raises File::Failure.
    ScratchDirectory(const std::string& parent, const std::string& stem);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return m_path; }
    // The path of `name` inside the directory.
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    static void removeTree(const std::string& path) noexcept;

    std::string m_path;
};

} // namespace sumire
