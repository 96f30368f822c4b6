#pragma once

#include <cstddef>
#include <cstdint>

namespace sumire {

// A failure below the windows: a code and the fixed text at that code in the raising class's table.
// Thrown by value, caught by reference; never owns its message.
struct Error {
    std::int32_t code = 0;
    const char* message = "";

    // The nested error types build themselves through this, from their own table.
    template <std::size_t N> static Error fromTable(std::int32_t code, const char* const (&table)[N])
    {
        return Error{code, lookUp(code, table, N)};
    }

private:
    static const char* lookUp(std::int32_t code, const char* const* table, std::size_t size);
};

} // namespace sumire
