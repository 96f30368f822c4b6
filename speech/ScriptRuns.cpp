#include "speech/ScriptRuns.h"

#include "content/Utf8.h"

#include <optional>

namespace sumire {

namespace {

using Script = ScriptRuns::Script;

bool isJapanese(char32_t c)
{
    return (c >= 0x3040 && c <= 0x30FF && c != 0x30FB) // hiragana, katakana, but not the middle dot
           || (c >= 0x31F0 && c <= 0x31FF)             // small katakana
           || (c >= 0x3005 && c <= 0x3007)             // 々 〆 〇
           || (c >= 0x3400 && c <= 0x4DBF)             // kanji, extension A
           || (c >= 0x4E00 && c <= 0x9FFF)             // kanji
           || (c >= 0xF900 && c <= 0xFAFF)             // compatibility kanji
           || (c >= 0xFF66 && c <= 0xFF9F)             // half-width katakana
           || (c >= 0x20000 && c <= 0x3FFFF);          // kanji beyond the first plane
}

// Letters that decide a run: ASCII letters and whatever letters of other scripts lie above Latin-1's signs.
bool isLatinLetter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c < 0x3000 && c != 0xD7 && c != 0xF7);
}

// Full-width ASCII (！ to ～) as the ASCII it stands for.
char32_t narrowed(char32_t c)
{
    return c >= 0xFF01 && c <= 0xFF5E ? c - 0xFEE0 : c;
}

} // namespace

std::vector<ScriptRuns::Run> ScriptRuns::split(std::string_view utf8)
{
    std::vector<Run> runs;
    std::string pending; // spaces, digits and signs not yet given to a run
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t c = 0;
        const std::size_t length = Utf8::decode(utf8, pos, c);
        if (length == 0) {
            ++pos; // a byte that starts no character says nothing
            continue;
        }
        pos += length;
        c = narrowed(c);
        std::optional<Script> script;
        if (isJapanese(c)) {
            script = Script::Japanese;
        } else if (isLatinLetter(c)) {
            script = Script::Latin;
        }
        if (!script) {
            Utf8::append(runs.empty() ? pending : runs.back().text, c);
            continue;
        }
        if (runs.empty() || runs.back().script != *script) {
            runs.push_back({*script, std::move(pending)});
            pending.clear();
        }
        Utf8::append(runs.back().text, c);
    }
    return runs;
}

} // namespace sumire
