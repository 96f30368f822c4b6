#pragma once

#include "import/FirstFew.h"

#include <cstddef>
#include <string>

namespace sumire {

// Something an import tells without stopping: the sentence to show, and what it is about for whoever shows it
// otherwise.
struct ImportWarning {
    enum class Kind {
        // Fields of a tab-separated list that start with a quote closed nowhere, read as they stand.
        LiteralQuotes,
        // A question's URL that the program will not open (neither http nor https), saved all the same.
        UrlNotOpened,
    };

    Kind kind = Kind::LiteralQuotes;
    // The lines of the file it is about.
    FirstFew<std::size_t> lines;
    // For UrlNotOpened: the URL, in UTF-8.
    std::string url;
    // The sentence in UTF-8, without the file's name, which the teller puts before it.
    std::string message;
};

} // namespace sumire
