/*
 * Turns Japanese text into katakana by letting MeCab split it into words and joining the
 * pronunciation found in each word's feature line. A word without one goes through asKatakana
 * instead, which shifts its hiragana and copies all other bytes unchanged. The tagger is made once
 * in the constructor; if that fails it stays null, and pronounce returns false without touching
 * its output.
 */
#include "platform/speech/MecabReading.h"

#include <mecab.h>

#include <string_view>

namespace sumire {

namespace {

constexpr std::size_t kPronunciationField = 8;

// Drops `index` fields from the front, then cuts at the next comma: index 1 of "a,b,c" leaves
// "b,c" and gives "b". Too few fields give an empty view. The result points into `features` and
// owns nothing.
std::string_view field(std::string_view features, std::size_t index)
{
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t comma = features.find(',');
        if (comma == std::string_view::npos) {
            return {};
        }
        features.remove_prefix(comma + 1);
    }
    return features.substr(0, features.find(','));
}

// Hiragana (U+3041 to U+3096, three bytes each from E3 81 81) become the katakana 0x60 above them.
std::string asKatakana(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 == 0xE3 && i + 2 < text.size()) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            const auto b2 = static_cast<unsigned char>(text[i + 2]);
            // For あ, E3 81 82, this is 0x40 | 0x02 = 0x42; the katakana is then 0x30A2, written as
            // E3 82 A2.
            const unsigned code = ((b1 & 0x3F) << 6) | (b2 & 0x3F); // below 0x3000
            if (code >= 0x041 && code <= 0x096) {
                const unsigned katakana = 0x3000 + code + 0x60;
                out += static_cast<char>(0xE0 | (katakana >> 12));
                out += static_cast<char>(0x80 | ((katakana >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (katakana & 0x3F));
                i += 3;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

} // namespace

MecabReading::MecabReading() : m_tagger(mecab_new2((std::string("-d ") + kDictionary).c_str())) {}

MecabReading::~MecabReading()
{
    if (m_tagger != nullptr) {
        mecab_destroy(m_tagger);
    }
}

bool MecabReading::pronounce(const std::string& text, std::string& katakana)
{
    if (m_tagger == nullptr) {
        return false;
    }
    const mecab_node_t* node = mecab_sparse_tonode2(m_tagger, text.data(), text.size());
    if (node == nullptr) {
        return false;
    }
    katakana.clear();
    for (; node != nullptr; node = node->next) {
        // The nodes marking the start and end of the sentence carry no word.
        if (node->stat != MECAB_NOR_NODE && node->stat != MECAB_UNK_NODE) {
            continue;
        }
        const std::string_view said = field(node->feature, kPronunciationField);
        // The surface points into the text and is not terminated at the word's end, so the length
        // must bound it.
        katakana +=
            said.empty() || said == "*" ? asKatakana(std::string_view(node->surface, node->length)) : std::string(said);
    }
    return true;
}

} // namespace sumire
