#pragma once

#include "content/Cp932.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace sumire {

// Where the windows meet the books' code page 932: every text shown or typed crosses here, through the
// core's one converter.
class Cp932Text {
public:
    static QString decode(std::string_view cp932);
    // Throws Cp932::Unencodable for a character cp932 cannot hold.
    static std::string encode(const QString& text);
    // The warning for a text that cannot be stored, naming the character.
    static QString unencodableMessage(const Cp932::Unencodable& fault);
    // The same naming every character of `faults`.
    static QString unencodableMessage(const std::vector<Cp932::Unencodable>& faults);

    // A question text as stored (lines broken by CR LF) for a text box, which breaks lines with LF alone.
    static QString decodeLines(std::string_view cp932);
    // A question text from a text box as stored: LF becomes CR LF. Throws as encode does.
    static std::string encodeLines(const QString& text);
};

} // namespace sumire
