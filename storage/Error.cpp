#include "storage/Error.h"

namespace sumire {

const char* Error::lookUp(std::int32_t code, const char* const* table, std::size_t size)
{
    // Every raise uses a code from its own table; anything else is a programming error we still survive.
    if (code < 0 || static_cast<std::size_t>(code) >= size) {
        return "";
    }
    return table[code];
}

} // namespace sumire
