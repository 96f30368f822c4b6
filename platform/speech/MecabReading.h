#pragma once

#include <string>

struct mecab_t;

namespace sumire {

// MeCab with the IPA dictionary: the katakana pronunciation of Japanese text, word by word, from each word's
// 発音 (the ninth feature), which is what is said (キョーワ) where the reading is what is written (キョウハ).
class MecabReading {
public:
    static constexpr const char* kDictionary = "/var/lib/mecab/dic/ipadic-utf8";

    MecabReading();
    ~MecabReading();
    MecabReading(const MecabReading&) = delete;
    MecabReading& operator=(const MecabReading&) = delete;

    bool loaded() const { return m_tagger != nullptr; }
    // A word the dictionary does not know is said as it is written, hiragana as katakana.
    bool pronounce(const std::string& text, std::string& katakana);

private:
    mecab_t* m_tagger = nullptr;
};

} // namespace sumire
