#pragma once

namespace sumire {

// A cost or a limit of the program, or the smaller one a fuzz build takes instead, so that fuzzing spends its
// runs on the parsers rather than on hashing or filling memory up to a limit. The tests, which never build
// with SUMIRE_FUZZING, check the program's own values.
template <typename T> constexpr T unlessFuzzing([[maybe_unused]] T program, [[maybe_unused]] T fuzzing)
{
#ifdef SUMIRE_FUZZING
    return fuzzing;
#else
    return program;
#endif
}

} // namespace sumire
