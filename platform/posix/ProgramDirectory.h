#pragma once

#include <string>

namespace sumire {

// The directory of the running executable, without a trailing "/"; empty when the system cannot say.
// The data directory, the settings file and the image plug-ins live there.
std::string programDirectory();

} // namespace sumire
