#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sumire {

// Writes JSON, indented by two spaces, into a string. Strings must be UTF-8; they are escaped as JSON
// requires. The caller pairs the begin and end calls and puts a key before each value in an object.
class JsonWriter {
public:
    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);
    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(std::int64_t number);
    void value(bool flag);
    // A number with four decimals, as a rate is given; named apart so that integers never take it.
    void decimal(double number);
    void null();

    // The text written so far, ending with a line break once the outermost value is complete.
    const std::string& text() const { return m_out; }

    static std::string quoted(std::string_view text);

private:
    // Puts the comma and line break that go before a new member or element.
    void beforeValue();
    void begin(char bracket);
    void end(char bracket);

    std::string m_out;
    // Per open container: how many members or elements it has so far.
    std::vector<int> m_counts;
    bool m_afterKey = false;
};

} // namespace sumire
