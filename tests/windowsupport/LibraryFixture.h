#pragma once

#include "library/Library.h"
#include "support/TempDir.h"

#include <string>

namespace sumire::test {

// A program folder with its DATA directory, and books in it made through the core.
class LibraryFixture {
public:
    LibraryFixture();

    // A book of `questions` questions whose texts are 問題N and 答えN (N from 1); its index path.
    std::string makeBook(const std::string& name, int questions);

    TempDir dir;
    // The data directory, ending with "/".
    std::string data;
    Library library;
};

} // namespace sumire::test
