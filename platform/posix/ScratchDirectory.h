#pragma once

#include <string>

namespace sumire {

// A private directory for the files of a job that is not done yet, removed with everything still in it when the
// object goes: the job moves out what it keeps, so that a result appears whole or not at all.
class ScratchDirectory {
public:
    // Creates the directory, ".tmp…" in `parent`, that only its owner may enter; raises File::Failure.
    explicit ScratchDirectory(const std::string& parent);
    ~ScratchDirectory();
    ScratchDirectory(ScratchDirectory&& other) noexcept;
    ScratchDirectory& operator=(ScratchDirectory&&) = delete;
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
