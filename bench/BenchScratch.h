#pragma once

#include "platform/posix/ScratchDirectory.h"

#include <cstdlib>

namespace sumire::bench {

// A fresh directory for a benchmark's books, in TMPDIR (else /tmp), removed with everything in it.
inline ScratchDirectory scratch()
{
    const char* base = std::getenv("TMPDIR");
    return ScratchDirectory(base != nullptr && *base != '\0' ? base : "/tmp");
}

} // namespace sumire::bench
