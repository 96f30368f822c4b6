#pragma once

#include "content/Image.h"
#include "content/Sound.h"

#include <memory>
#include <string>

namespace sumire {

// Contents loaded from a user's file: a picture in the format its first bytes show, whatever its name says,
// and a sound by its extension. Raise the stream's and the content's own errors.
class ContentFile {
public:
    static std::unique_ptr<Image> image(const std::string& path);
    static std::unique_ptr<Sound> sound(const std::string& path);
};

} // namespace sumire
