#pragma once

#include <string>

namespace sumire {

// The path of the file `name` in the program folder, the folder that holds the data directory `dataDirectory`
// (with or without its trailing "/"), SUMIRE.DAT and our own files beside it.
std::string programFolderFile(const std::string& dataDirectory, const std::string& name);

} // namespace sumire
