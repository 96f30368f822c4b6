#pragma once

#include "book/QuizDirection.h"

#include <string>

namespace sumire {

// The program's own choices that SUMIRE.DAT, whose format is fixed, has no room for: a text file beside it of
// "key=value" lines. Loaded at start-up and saved whenever a choice changes.
class Preferences {
public:
    static constexpr const char* kFileName = "SUMIRE.INI";

    // The preferences kept in the file at `path`, which nothing reads before load().
    explicit Preferences(std::string path);

    // Keys it does not know, and a file it cannot read, leave the defaults; never raises.
    void load() noexcept;
    // Replaces the file whole or leaves it as it was; returns false when it could not be written.
    bool save() const noexcept;

    QuizDirection direction() const { return m_direction; }
    void setDirection(QuizDirection direction) { m_direction = direction; }

private:
    void take(const std::string& key, const std::string& value);

    std::string m_path;
    QuizDirection m_direction = QuizDirection::Forward;
};

} // namespace sumire
