#pragma once

#include <optional>
#include <string>

namespace sumire::test {

// Sets the process's time zone (TZ) for as long as it lives, then puts back the one before.
class TimeZone {
public:
    explicit TimeZone(const char* zone);
    ~TimeZone();
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> m_before;
};

} // namespace sumire::test
