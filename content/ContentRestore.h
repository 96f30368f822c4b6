#pragma once

#include "storage/DataStream.h"

namespace sumire {

// The rule every content object keeps when it restores or loads itself: a stream failure becomes the
// object's own read error, its own errors pass on unchanged, and on any failure the object is left empty.
template <typename Content, typename Body>
void restoreOrEmpty(Content& content, typename Content::Code readFailed, Body&& body)
{
    try {
        body();
    } catch (const DataStream::Error&) {
        content.Clear();
        throw typename Content::Error(readFailed);
    } catch (const typename Content::Error&) {
        content.Clear();
        throw;
    }
}

} // namespace sumire
