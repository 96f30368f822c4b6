/*
 * Trims, folds and searches typed text by fixed rules that do not depend on the locale. Both trims
 * share one blank test, so a string of UTF-16 units and a string of bytes lose the same
 * characters.
 */
#include "dialogs/TypedText.h"

namespace sumire {

namespace {

bool isBlank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

QString TypedText::trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Text of blanks alone moves begin up to end, so the second loop does nothing and the result
    // is empty.
    while (begin < end && isBlank(text[begin].unicode())) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1].unicode())) {
        --end;
    }
    return text.mid(begin, end - begin);
}

std::string TypedText::trimmed(const std::string& bytes)
{
    std::size_t begin = 0;
    std::size_t end = bytes.size();
    // Bytes from 0x80 up match no blank, so a multi-byte UTF-8 character stays whole.
    while (begin < end && isBlank(static_cast<unsigned char>(bytes[begin]))) {
        ++begin;
    }
    while (end > begin && isBlank(static_cast<unsigned char>(bytes[end - 1]))) {
        --end;
    }
    return bytes.substr(begin, end - begin);
}

QString TypedText::lowerAscii(const QString& text)
{
    QString lower = text;
    for (QChar& c : lower) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            c = QChar(c.unicode() + ('a' - 'A'));
        }
    }
    return lower;
}

bool TypedText::contains(const QString& text, const QString& needle)
{
    // Searching on from at + 1 lets a rejected match be followed by one that overlaps it.
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
        // A match that begins on the second half of a surrogate pair would split a character.
        if (at == 0 || !text[at].isLowSurrogate() || !text[at - 1].isHighSurrogate()) {
            return true;
        }
    }
    return false;
}

} // namespace sumire
