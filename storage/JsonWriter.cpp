/*
 * Builds indented JSON text in one string as the caller walks through its data. Keys, values and
 * opening brackets first pass through beforeValue, which picks the separator from a stack of
 * counts, one per open container, and from the flag a key sets. The begin and end calls push and
 * pop that stack, so its depth also gives the indentation.
 */
#include "storage/JsonWriter.h"

#include <cstdio>

namespace sumire {

void JsonWriter::beginObject()
{
    begin('{');
}

void JsonWriter::endObject()
{
    end('}');
}

void JsonWriter::beginArray()
{
    begin('[');
}

void JsonWriter::endArray()
{
    end(']');
}

void JsonWriter::key(std::string_view name)
{
    beforeValue();
    m_out += quoted(name);
    m_out += ": ";
    m_afterKey = true;
}

void JsonWriter::value(std::string_view text)
{
    beforeValue();
    m_out += quoted(text);
}

void JsonWriter::value(std::int64_t number)
{
    beforeValue();
    m_out += std::to_string(number);
}

void JsonWriter::decimal(double number)
{
    beforeValue();
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", number);
    m_out += text;
}

void JsonWriter::value(bool flag)
{
    beforeValue();
    m_out += flag ? "true" : "false";
}

void JsonWriter::null()
{
    beforeValue();
    m_out += "null";
}

std::string JsonWriter::quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Compared as unsigned, since where char is signed the bytes of multi-byte UTF-8 are
            // negative and would pass for control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::beforeValue()
{
    // The key was already separated and counted, so its value follows on the same line and is not
    // counted again.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_counts.empty()) {
        m_out += m_counts.back()++ > 0 ? ",\n" : "\n";
        m_out.append(2 * m_counts.size(), ' ');
    }
}

void JsonWriter::begin(char bracket)
{
    beforeValue();
    m_out += bracket;
    m_counts.push_back(0);
}

void JsonWriter::end(char bracket)
{
    // An empty container closes right behind its opening bracket, as []; otherwise the bracket
    // takes its own line at the outer indentation.
    const bool empty = m_counts.back() == 0;
    m_counts.pop_back();
    if (!empty) {
        m_out += '\n';
        m_out.append(2 * m_counts.size(), ' ');
    }
    m_out += bracket;
    if (m_counts.empty()) {
        m_out += '\n';
    }
}

} // namespace sumire
