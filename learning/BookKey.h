#pragma once

#include <string>

namespace sumire {

// How the learning record names a book or a group: its path under the data directory ("英単語/基本.IDX",
// a group as "英単語/"), so that the record follows the program folder when it is moved. A book outside the
// data directory is named by its absolute path.
class BookKey {
public:
    static std::string of(const std::string& dataDirectory, const std::string& path);
};

} // namespace sumire
