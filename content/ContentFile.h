#pragma once

#include "content/Image.h"
#include "content/Sound.h"
#include "storage/Error.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sumire {

// Contents loaded from a user's file: a picture in the format its first bytes show, whatever its name says,
// and a sound by its extension. Only a regular file is read, and a sound over what a book holds is refused
// before it is read. Raise Error for the file, and the content's own errors for what it holds.
class ContentFile {
public:
    struct Error : sumire::Error {
        Error(std::int32_t code, std::string file, int reason = 0);
        std::string file;
        // For Unreadable: the system's error number.
        int reason = 0;
    };

    enum Code : std::int32_t {
        Unreadable = 0,
        NotImage = 1,
        SoundTooLarge = 2,
    };

    static std::unique_ptr<Image> image(const std::string& path);
    static std::unique_ptr<Sound> sound(const std::string& path);

private:
    // The length of the file at `path`, which must open for reading; raises Unreadable with the system's
    // reason, which the stream's own error would not keep.
    static std::uint64_t readableLength(const std::string& path);
};

} // namespace sumire
