#pragma once

#include "storage/Notice.h"

namespace sumire {

// Where the core tells its notices, at the moment they happen, in the order they happen: the windows show each in a
// message box, the tool writes it on standard error. It is given once to whatever may have something to tell (a
// book, an export), and outlives it.
class NoticeSink {
public:
    // For work whose notices no one is to read: benchmarks, fuzzing, and tests that look at something else.
    static NoticeSink& unheard();

    virtual ~NoticeSink() = default;
    // Raises nothing but std::bad_alloc: a notice may come from closing, where nothing else may be raised.
    virtual void tell(const Notice& notice) = 0;
};

} // namespace sumire
