#pragma once

#include <string>

namespace sumire::fuzz {

// Reads the file at `path` as a picture through the image plug-ins and, when that works, stores it as the
// book would; every refusal on the way is an expected outcome.
void loadThroughPlugins(const std::string& path);

} // namespace sumire::fuzz
