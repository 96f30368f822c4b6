#pragma once

#include "content/Image.h"
#include "content/Sound.h"
#include "content/Supple.h"
#include "content/Text.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sumire::test {

// Contents made the way the editor makes them.
std::unique_ptr<Text> makeText(const std::string& text);
std::unique_ptr<Supple> makeSupple(const std::string& url);
// A mono 8-bit WAV of `frames` frames, loaded from a file.
std::unique_ptr<Sound> makeSound(std::uint32_t frames);
// A 24-bit picture of soft gradients, so that it survives JPEG closely.
std::unique_ptr<Image> makeImage(std::int32_t width, std::int32_t height);

} // namespace sumire::test
