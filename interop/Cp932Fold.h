#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <unicode/utrans.h>

namespace sumire {

// Text from outside brought into cp932 whatever it holds: each character as it stands where cp932 has it, an
// accented Latin letter as its ASCII letters (café → cafe, through ICU's Latin-ASCII), any other character
// as 〓, the typesetter's mark for a character that cannot be set.
class Cp932Fold {
public:
    struct Change {
        // The character (UTF-8, with the marks that combine with it) and what stands for it now.
        std::string from;
        char32_t codePoint = 0;
        std::string to;
    };

    Cp932Fold();
    ~Cp932Fold();
    Cp932Fold(const Cp932Fold&) = delete;
    Cp932Fold& operator=(const Cp932Fold&) = delete;

    // The cp932 form of `utf8`; every character changed is appended to `changes`.
    std::string fold(std::string_view utf8, std::vector<Change>& changes);

    static constexpr const char* kGeta = "\xE3\x80\x93";

private:
    // The ASCII letters of one character, or nothing.
    std::string latin(std::string_view character);

    UTransliterator* m_latin = nullptr;
};

} // namespace sumire
