#pragma once

#include <QString>

#include <string>

namespace sumire {

// The rules for names, search texts and paths that the user types: only single-byte white space is trimmed (a
// full-width space is part of a name), and only the letters A to Z are folded.
class TypedText {
public:
    static QString trimmed(const QString& text);
    static std::string trimmed(const std::string& bytes);
    static QString lowerAscii(const QString& text);
    // Whether `needle` occurs in `text` starting on a whole character.
    static bool contains(const QString& text, const QString& needle);
};

} // namespace sumire
