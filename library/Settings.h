#pragma once

#include <array>
#include <string>

namespace sumire {

// The three cue sounds of the answer bar, in the order of the settings file.
enum class CueSound { AnswerCheck = 0, Right = 1, Wrong = 2 };

// What changePassword did; message() gives the text the password page shows for it.
enum class PasswordChange { NothingToDo, WrongPassword, Mismatch, Changed };

// The password and the cue sounds, loaded from the settings file at start-up and saved at shutdown. The password
// is kept only as a salted slow hash, in memory and in the file alike; an empty hash means no password.
class Settings {
public:
    // Every field empty; reads and never raises or reports.
    void load(const std::string& path) noexcept;
    // Replaces the file whole or leaves it as it was; writes nothing unless load came first.
    void save(const std::string& path) const noexcept;
    // Empties the password and the cue sounds; whether load came first is kept.
    void clear();
    bool loaded() const { return m_loaded; }

    // The file's obfuscation of the password field, its own inverse, up to the first zero byte.
    static void scramble(std::string& text);

    bool hasPassword() const { return !m_passwordHash.empty(); }
    // Without a password only the empty entry passes.
    bool checkPassword(const std::string& entry) const;
    PasswordChange changePassword(const std::string& current, const std::string& next, const std::string& confirmation);
    // The text to show for a result, nothing for NothingToDo.
    static const char* message(PasswordChange result);

    const std::string& cueSoundPath(CueSound cue) const;
    // False, and nothing changed, for a path the settings file cannot hold (a zero byte, more than 255 bytes).
    bool setCueSoundPath(CueSound cue, const std::string& path);

private:
    std::string m_passwordHash;
    std::array<std::string, 3> m_cueSoundPaths;
    bool m_loaded = false;
};

} // namespace sumire
