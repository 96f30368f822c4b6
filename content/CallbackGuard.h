#pragma once

#include <exception>

namespace sumire {

// Runs our code inside a callback of a C library. No C++ exception may unwind through the library's
// frames, so a failure is kept in `failure` and the caller leaves the library by the library's own
// error path; the kept failure is thrown again once control is back in our code.
template <typename Call> bool runGuarded(std::exception_ptr& failure, Call&& call) noexcept
{
    try {
        call();
        return true;
    } catch (...) {
        failure = std::current_exception();
        return false;
    }
}

} // namespace sumire
