#pragma once

#include "book/BookNotice.h"

#include <vector>

namespace sumire {

// Shows what a book had to tell beside the outcome of a call, one message box each, in order, without an
// owner window, as the book's own words rather than a window's.
class NoticeBox {
public:
    static void show(const std::vector<BookNotice>& notices);
};

} // namespace sumire
