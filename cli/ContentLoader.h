#pragma once

#include "content/Image.h"
#include "content/Sound.h"
#include "content/Supple.h"
#include "content/Text.h"

#include <memory>
#include <string>

namespace sumire::cli {

// Makes the contents of a question side from what a user hands the tool. Each returns nullptr for an
// empty value, which leaves the side without that content; each failure is a ToolError that names the
// file or says what is wrong with the text.
class ContentLoader {
public:
    // `cp932` is in the book's form: cp932 with CR LF line breaks.
    static std::unique_ptr<Text> text(const std::string& cp932);
    static std::unique_ptr<Supple> url(const std::string& cp932);
    // An image in any format the program reads, plug-ins included.
    static std::unique_ptr<Image> image(const std::string& path);
    // A WAV file.
    static std::unique_ptr<Sound> sound(const std::string& path);
};

} // namespace sumire::cli
