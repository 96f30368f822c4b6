#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sumire {

// Books keep their texts and URLs in code page 932; the tool and the windows speak Unicode. This is the one
// converter between the two, on ICU's "windows-31j" (0x8160 is U+FF5E, 0x8740 is ①, 0x5C a backslash).
class Cp932 {
public:
    // A character that cp932 cannot hold; `character` is its UTF-8 form and `codePoint` its value.
    // For bytes that are not UTF-8 at all, `character` is empty.
    struct Unencodable {
        std::string character;
        char32_t codePoint = 0;
    };

    // The cp932 form of `utf8`, each character as it stands: cp932's own variant kanji and signs keep their
    // codes. The explicit table takes the few look-alikes; only a run that encodes neither way is composed
    // (NFC), and kept where its composed form encodes. Throws Unencodable.
    static std::string fromUtf8(std::string_view utf8);
    // The same, but each character cp932 cannot hold becomes '?' and the first of them is kept in
    // `refused`, so that a caller can go on and name every line that holds one. Still throws Unencodable
    // for bytes that are not UTF-8.
    static std::string fromUtf8(std::string_view utf8, std::optional<Unencodable>& refused);
    // Every character of `utf8` that cp932 cannot hold, each once, in the order they first stand; the one for
    // bytes that are not UTF-8 has no character.
    static std::vector<Unencodable> refusedCharacters(std::string_view utf8);
    // The bytes `utf8` takes once brought into cp932, as the book and the settings file store it; a character that
    // cp932 cannot hold counts as the one byte it would be refused for.
    static std::size_t storedSize(std::string_view utf8);
    // The UTF-8 form of `cp932`; a byte that starts no cp932 character shows as U+FFFD.
    static std::string toUtf8(std::string_view cp932);
    static bool isCp932(std::string_view bytes);
    // The first byte of a two-byte character; the second byte may then look like any ASCII symbol.
    static bool isLeadByte(unsigned char byte);
};

} // namespace sumire
