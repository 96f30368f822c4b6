/*
 * Turns a card format into HTML by replacing its {{…}} tags with what the note's fields give. One
 * Renderer walks the format: range copies the text between tags, calls itself for a section and
 * leaves other tags to replacement, which looks the field up and runs its filters. These calls
 * share one read position by reference, so a section's call leaves its caller just after the
 * closing tag. isBlank decides which sections show.
 */
#include "interop/CardTemplate.h"

#include "content/AsciiCase.h"
#include "interop/ClozeText.h"
#include "interop/Furigana.h"
#include "interop/HtmlText.h"

#include <vector>

namespace sumire {

namespace {

// Sections nested deeper than this are read as they stand, so that a template cannot exhaust the stack.
constexpr int kMaxDepth = 64;

std::string_view trimmed(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

class Renderer {
public:
    explicit Renderer(const CardTemplate::Context& context) : m_context(context) {}

    // Renders from `pos` until the tag that closes `section` (the whole format for an empty one).
    std::string range(std::string_view format, std::size_t& pos, std::string_view section, int depth)
    {
        std::string out;
        while (pos < format.size()) {
            const std::size_t open = format.find("{{", pos);
            const std::size_t close = open == std::string_view::npos ? open : format.find("}}", open + 2);
            // A "{{" that closes nowhere is text, with all that follows it: "a {{b" comes out
            // unchanged.
            if (close == std::string_view::npos) {
                out += format.substr(pos);
                pos = format.size();
                break;
            }
            out += format.substr(pos, open - pos);
            pos = close + 2;
            const std::string_view tag = trimmed(format.substr(open + 2, close - open - 2));
            if (tag.empty()) {
                continue;
            }
            if (tag.front() == '/') {
                // Only the tag that closes the section being read ends this call; a stray one is
                // dropped. The top level's name is empty, so without the second test `{{/}}` would
                // end the whole format.
                if (trimmed(tag.substr(1)) == section && !section.empty()) {
                    return out;
                }
                continue;
            }
            if ((tag.front() == '#' || tag.front() == '^') && depth < kMaxDepth) {
                const std::string_view name = trimmed(tag.substr(1));
                // Rendered before the field is tested, since this call is also what moves `pos`
                // past the closing tag. A section that is not closed takes the rest of the format.
                const std::string inner = range(format, pos, name, depth + 1);
                const bool filled = !CardTemplate::isBlank(field(name));
                // A field of `<br>` is not filled, so its `^` section is kept and its `#` section
                // dropped.
                if (filled == (tag.front() == '#')) {
                    out += inner;
                }
                continue;
            }
            out += replacement(tag);
        }
        return out;
    }

private:
    // An exact name wins, then the first key in the map's order that differs only in ASCII case.
    // The view points into the context's fields.
    std::string_view field(std::string_view name) const
    {
        const auto exact = m_context.fields.find(name);
        if (exact != m_context.fields.end()) {
            return exact->second;
        }
        for (const auto& [key, value] : m_context.fields) {
            if (equalsIgnoringAsciiCase(key, name)) {
                return value;
            }
        }
        return {};
    }

    // `filter:filter:Field`, the filters applied from the right.
    std::string replacement(std::string_view tag) const
    {
        std::vector<std::string_view> parts;
        std::size_t start = 0;
        while (true) {
            const std::size_t colon = tag.find(':', start);
            parts.push_back(trimmed(tag.substr(start, colon - start)));
            if (colon == std::string_view::npos) {
                break;
            }
            start = colon + 1;
        }
        const std::string_view name = parts.back();
        std::string text = name == "FrontSide" ? std::string() : std::string(field(name));
        // For `text:furigana:Word` the parts are 0 text, 1 furigana and 2 Word; `i` starts at 2
        // and is lowered before the body runs, so it takes 1, then 0. Without a colon no filter
        // runs.
        for (std::size_t i = parts.size() - 1; i-- > 0;) {
            text = filtered(parts[i], std::move(text));
        }
        return text;
    }

    std::string filtered(std::string_view filter, std::string text) const
    {
        // "tts en_US voices=…": the name is the first word.
        const std::string_view name = filter.substr(0, filter.find(' '));
        const bool answer = m_context.side == CardTemplate::Side::Answer;
        if (name == "text") {
            // line() drops the tags and decodes the entities, so a field's `a &lt; b` is "a < b"
            // in between and must be escaped to be HTML again.
            return HtmlText::escaped(HtmlText::line(text));
        }
        if (name == "furigana") {
            return Furigana::render(text, Furigana::Form::Both);
        }
        if (name == "kana") {
            return Furigana::render(text, Furigana::Form::Reading);
        }
        if (name == "kanji") {
            return Furigana::render(text, Furigana::Form::Base);
        }
        if (name == "tts") {
            return {};
        }
        // What is typed is the answer itself: on the question side it would give the answer away.
        if (name == "type") {
            return answer ? text : std::string();
        }
        if (name == "cloze") {
            return ClozeText::render(text, m_context.cloze, answer);
        }
        // hint: shows its field, as the hint's link would; filters we do not know pass the text on.
        return text;
    }

    const CardTemplate::Context& m_context;
};

} // namespace

std::string CardTemplate::render(std::string_view format, const Context& context)
{
    std::size_t pos = 0;
    return Renderer(context).range(format, pos, {}, 0);
}

bool CardTemplate::isBlank(std::string_view html)
{
    static const std::string_view kInvisible[] = {"<br>", "<br/>", "<br />", "<div>", "</div>", "&nbsp;"};
    std::size_t pos = 0;
    while (pos < html.size()) {
        const char c = html[pos];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++pos;
            continue;
        }
        bool skipped = false;
        for (const std::string_view token : kInvisible) {
            // Near the end substr gives fewer characters than the token has, and they do not
            // match. Other markup, such as `<img>` or a `<div>` with attributes, counts as
            // content.
            if (equalsIgnoringAsciiCase(html.substr(pos, token.size()), token)) {
                pos += token.size();
                skipped = true;
                break;
            }
        }
        if (!skipped) {
            return false;
        }
    }
    return true;
}

} // namespace sumire
