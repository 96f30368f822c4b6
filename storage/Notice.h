#pragma once

#include <string>

namespace sumire {

// Something the user is to be told beside the outcome of the call that met it: counts that could not be written
// back while a book closed, a journal kept aside, a damaged layout an edit was refused for, a book opened for
// reading only, a question an export left out. The text is the program's own, in UTF-8; the windows show it in a
// message box, the tool on standard error.
struct Notice {
    enum class Kind {
        // The work goes on as asked; the user is only told how.
        Information,
        // The work goes on as asked, but something the user should look at went wrong beside it.
        Caution,
        // The call refused, or left part of its work out, and this says why, in more words than its error.
        Warning,
        // Something was lost, and no call is left to raise it to.
        Failure,
    };

    Kind kind = Kind::Information;
    std::string text;

    bool operator==(const Notice&) const = default;
};

} // namespace sumire
