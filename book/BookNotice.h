#pragma once

#include <string>

namespace sumire {

// Something a book has to tell the user beside the outcome of the call that met it: counts that could not
// be written back while it closed, a journal it kept aside, a damaged layout it
// refused an edit for, or that it opened for reading only. The text is the program's own, in UTF-8; the
// windows show it in a message box, the tool on standard error.
struct BookNotice {
    enum class Kind {
        // The work goes on as asked; the user is only told how.
        Information,
        // The work goes on as asked, but something the user should look at went wrong beside it.
        Caution,
        // The call refused, and this says why, in more words than its error.
        Warning,
        // Something was lost, and no call is left to raise it to.
        Failure,
    };

    Kind kind = Kind::Information;
    std::string text;

    bool operator==(const BookNotice&) const = default;
};

} // namespace sumire
