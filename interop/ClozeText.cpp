#include "interop/ClozeText.h"

#include <charconv>
#include <map>
#include <vector>

namespace sumire {

namespace {

struct Cloze {
    int number = 0;
    // Where its content starts, after "{{cN::", and where its "}}" stands.
    std::size_t content = 0;
    std::size_t close = 0;
};

// The length of a "{{cN::" marker at `pos`, 0 when there is none; its number through `number`.
std::size_t openingAt(std::string_view text, std::size_t pos, int& number)
{
    if (text.compare(pos, 3, "{{c") != 0 && text.compare(pos, 3, "{{C") != 0) {
        return 0;
    }
    std::size_t end = pos + 3;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
    }
    if (end == pos + 3 || text.compare(end, 2, "::") != 0) {
        return 0;
    }
    if (std::from_chars(text.data() + pos + 3, text.data() + end, number).ec != std::errc()) {
        return 0;
    }
    return end + 2 - pos;
}

// Every marker that closes, by where it opens: one pass with a stack, so that unclosed markers cost nothing.
std::map<std::size_t, Cloze> matched(std::string_view text)
{
    std::map<std::size_t, Cloze> clozes;
    std::vector<std::pair<std::size_t, Cloze>> open;
    std::size_t pos = 0;
    while (pos < text.size()) {
        int number = 0;
        if (const std::size_t length = openingAt(text, pos, number)) {
            open.push_back({pos, Cloze{number, pos + length, 0}});
            pos += length;
        } else if (!open.empty() && text.compare(pos, 2, "}}") == 0) {
            open.back().second.close = pos;
            clozes.insert(open.back());
            open.pop_back();
            pos += 2;
        } else {
            ++pos;
        }
    }
    return clozes;
}

// The first "::" of the cloze itself, not of one nested in it; `close` when it has no hint.
std::size_t hintSeparator(std::string_view text, const Cloze& cloze, const std::map<std::size_t, Cloze>& clozes)
{
    std::size_t pos = cloze.content;
    while (pos < cloze.close) {
        const auto nested = clozes.find(pos);
        if (nested != clozes.end()) {
            pos = nested->second.close + 2;
        } else if (text.compare(pos, 2, "::") == 0) {
            return pos;
        } else {
            ++pos;
        }
    }
    return cloze.close;
}

} // namespace

std::string ClozeText::render(std::string_view text, int number, bool answerSide)
{
    const std::map<std::size_t, Cloze> clozes = matched(text);
    std::string out;
    // The clozes being shown, innermost last: their hints are skipped, their closing markers dropped.
    std::vector<std::pair<std::size_t, std::size_t>> shown;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!shown.empty() && pos == shown.back().second) {
            pos += 2;
            shown.pop_back();
            continue;
        }
        const auto cloze = clozes.find(pos);
        if (cloze == clozes.end()) {
            if (!shown.empty() && pos == shown.back().first) {
                pos = shown.back().second;
                continue;
            }
            out += text[pos++];
            continue;
        }
        const std::size_t separator = hintSeparator(text, cloze->second, clozes);
        if (!answerSide && cloze->second.number == number) {
            const std::size_t hint = separator == cloze->second.close ? separator : separator + 2;
            const std::string_view hinted = text.substr(hint, cloze->second.close - hint);
            out += "[" + std::string(hinted.empty() ? "..." : hinted) + "]";
            pos = cloze->second.close + 2;
            continue;
        }
        shown.push_back({separator, cloze->second.close});
        pos = cloze->second.content;
    }
    return out;
}

bool ClozeText::contains(std::string_view text, int number)
{
    for (const auto& [pos, cloze] : matched(text)) {
        if (cloze.number == number) {
            return true;
        }
    }
    return false;
}

} // namespace sumire
