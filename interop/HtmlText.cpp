/*
 * Reduces HTML to the plain text a reader would see and the source of its first picture. read
 * repairs the bytes, lets libxml2 build a tree and has walk go through it in document order; walk
 * feeds text and line edges to Lines, which settles spaces and breaks as they come and thins out
 * blank lines in take. plain and line are built on read, while escaped goes the other way and
 * makes plain text into HTML.
 */
#include "interop/HtmlText.h"

#include "content/Utf8.h"

#include <libxml/HTMLparser.h>

#include <cstring>
#include <memory>
#include <vector>

namespace sumire {

namespace {

constexpr const char* kBlocks[] = {"address", "article", "aside", "blockquote", "dd",   "div", "dl", "dt",
                                   "figure",  "footer",  "form",  "h1",         "h2",   "h3",  "h4", "h5",
                                   "h6",      "header",  "hr",    "li",         "main", "nav", "ol", "p",
                                   "pre",     "section", "table", "tr",         "ul"};
// rp holds parentheses for browsers without ruby, which the brackets walk writes for rt replace.
// img is listed although walk reads its src: that branch runs only until a picture is found.
constexpr const char* kHidden[] = {"head", "noscript", "rp", "script", "style", "template", "title", "img"};

// libxml2's HTML parser gives element names in lower case, so an exact comparison finds `<DIV>`
// too.
bool isOneOf(const xmlChar* name, const char* const* names, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (std::strcmp(reinterpret_cast<const char*>(name), names[i]) == 0) {
            return true;
        }
    }
    return false;
}

template <std::size_t N> bool isOneOf(const xmlChar* name, const char* const (&names)[N])
{
    return isOneOf(name, names, N);
}

bool isElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

struct DocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// Valid text is copied as it is; otherwise a byte that starts no character becomes U+FFFD and
// reading goes on at the next byte.
std::string validUtf8(std::string_view bytes)
{
    if (Utf8::isValid(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t codePoint = 0;
        const std::size_t length = Utf8::decode(bytes, pos, codePoint);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++pos;
        } else {
            out.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return out;
}

// What a space is to the reader: the Unicode spaces but the ideographic one, which is a character of its own
// in Japanese text; the zero-width ones are nothing.
enum class Space { None, Plain, Nothing };

Space spaceKind(char32_t c)
{
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0xA0 || c == 0x1680 ||
        (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F) {
        return Space::Plain;
    }
    if (c == 0x200B || c == 0x2060 || c == 0xFEFF) {
        return Space::Nothing;
    }
    return Space::None;
}

// Gathers the text, each run of spaces as one, no space at the start or the end of a line.
class Lines {
public:
    void text(std::string_view utf8)
    {
        std::size_t pos = 0;
        while (pos < utf8.size()) {
            char32_t c = 0;
            std::size_t length = Utf8::decode(utf8, pos, c);
            if (length == 0) {
                length = 1;
            }
            switch (spaceKind(c)) {
            case Space::Plain:
                // A space is only noted here and written before the next visible character, so `a
                // <b> b</b>` gives "a b" across two nodes, and spaces at the end of a line are
                // never written.
                m_space = !m_lineStart;
                break;
            case Space::Nothing:
                break;
            case Space::None:
                if (m_space) {
                    m_out += ' ';
                }
                m_space = false;
                m_lineStart = false;
                m_out.append(utf8.substr(pos, length));
            }
            pos += length;
        }
    }

    void lineBreak()
    {
        // Added even on an empty line, unlike a block's edge, so that two `<br>` in a row leave a
        // blank line.
        m_out += '\n';
        m_space = false;
        m_lineStart = true;
    }

    // A break unless the line is empty already.
    void blockEdge()
    {
        if (!m_lineStart) {
            lineBreak();
        }
    }

    std::string take()
    {
        std::string out;
        std::size_t start = 0;
        // The empty lines since the last text. "a", three empty lines and "b" come out with one
        // empty line between them; those before the first text and after the last are dropped.
        int blanks = 0;
        while (start <= m_out.size()) {
            const std::size_t end = std::min(m_out.find('\n', start), m_out.size());
            const std::string_view line = std::string_view(m_out).substr(start, end - start);
            if (line.empty()) {
                ++blanks;
            } else {
                if (!out.empty()) {
                    // One blank line at most between two lines of text.
                    out += blanks > 0 ? "\n\n" : "\n";
                }
                out.append(line);
                blanks = 0;
            }
            start = end + 1;
        }
        return out;
    }

private:
    std::string m_out;
    bool m_space = false;
    bool m_lineStart = true;
};

void walk(xmlNode* root, Lines& lines, std::string& firstPicture)
{
    // Iterative, as a deck's nesting is: the parser bounds it, but not this walker's stack.
    std::vector<xmlNode*> leaving;
    xmlNode* node = root;
    while (node) {
        bool descend = false;
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content) {
                lines.text(reinterpret_cast<const char*>(node->content));
            }
        } else if (isElement(node, "img") && firstPicture.empty()) {
            // xmlGetProp returns a copy that has to be freed here. A picture without a src, or
            // with an empty one, leaves the place to the next.
            xmlChar* source = xmlGetProp(node, reinterpret_cast<const xmlChar*>("src"));
            if (source) {
                firstPicture = reinterpret_cast<const char*>(source);
                xmlFree(source);
            }
        } else if (node->type == XML_ELEMENT_NODE && !isOneOf(node->name, kHidden)) {
            if (isElement(node, "br")) {
                lines.lineBreak();
            } else if (isOneOf(node->name, kBlocks)) {
                lines.blockEdge();
            } else if (isElement(node, "rt")) {
                // `<ruby>漢字<rt>かんじ</rt></ruby>` becomes 漢字[かんじ], the form Furigana::render gives
                // for Form::Both.
                lines.text("[");
            } else if (isElement(node, "td") || isElement(node, "th")) {
                // Goes through text(), so that cells are parted by one space and a row does not
                // start with one.
                lines.text(" ");
            }
            descend = node->children != nullptr;
        }
        if (descend) {
            leaving.push_back(node);
            node = node->children;
            continue;
        }
        // A block without children is never put on `leaving`, so its closing edge is drawn here.
        if (node->type == XML_ELEMENT_NODE && !node->children) {
            if (isOneOf(node->name, kBlocks)) {
                lines.blockEdge();
            }
        }
        // The last child also ends its parent, and perhaps that one's parent: each is popped and
        // closed before the walk goes on to a sibling.
        while (!node->next && !leaving.empty()) {
            node = leaving.back();
            leaving.pop_back();
            if (isOneOf(node->name, kBlocks)) {
                lines.blockEdge();
            } else if (isElement(node, "rt")) {
                lines.text("]");
            }
        }
        // The root's own siblings are left to read, which calls walk for each; following them here
        // would take their text twice.
        node = leaving.empty() && node == root ? nullptr : node->next;
    }
}

} // namespace

HtmlText::Read HtmlText::read(std::string_view html)
{
    Read read;
    if (html.empty()) {
        return read;
    }
    const std::string input = validUtf8(html);
    // No HTML_PARSE_HUGE: the parser's own bound on nesting holds.
    const std::unique_ptr<xmlDoc, DocumentFree> document(
        htmlReadMemory(input.data(), static_cast<int>(input.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
    Lines lines;
    if (document) {
        for (xmlNode* node = document->children; node; node = node->next) {
            walk(node, lines, read.firstPicture);
        }
    }
    read.text = lines.take();
    return read;
}

std::string HtmlText::plain(std::string_view html)
{
    return read(html).text;
}

std::string HtmlText::line(std::string_view html)
{
    // Each line break becomes one space, so a blank line leaves two: `a<br><br>b` gives "a", two
    // spaces and "b".
    std::string text = plain(html);
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return text;
}

std::string HtmlText::escaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (const char c = text[i]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            // CR LF is one break: its LF is skipped here, while a CR alone still gives a `<br>`.
            i += i + 1 < text.size() && text[i + 1] == '\n' ? 1 : 0;
            out += "<br>";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace sumire
