#pragma once

#include "book/Question.h"
#include "support/Contents.h"
#include "support/IndexFile.h"
#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sumire::test {

// A question with all eight contents; the texts and URLs carry `tag`, the sizes of the image and the
// sound grow with `size`.
Question fullQuestion(const std::string& tag, std::int32_t size = 1);
// A question with a text on each side and nothing else.
Question textQuestion(const std::string& question, const std::string& answer);

// Points the system's temporary directory (TMPDIR) at `path` while it lives, so that a test can see what
// a rewrite leaves there, or make temporary files impossible.
class ScopedTmpDir {
public:
    explicit ScopedTmpDir(const std::string& path);
    ~ScopedTmpDir();
    ScopedTmpDir(const ScopedTmpDir&) = delete;
    ScopedTmpDir& operator=(const ScopedTmpDir&) = delete;

private:
    std::string m_old;
    bool m_hadOld = false;
};

// The 32-bit little-endian word at `offset` of `bytes`.
std::uint32_t wordAt(const Bytes& bytes, std::size_t offset);

} // namespace sumire::test

namespace sumire::test {

// What a question holds, as one line that a test can compare: text, image size, sound bytes and URL of
// each side ("-" for an absent content).
std::string describe(const Question& question);

} // namespace sumire::test
