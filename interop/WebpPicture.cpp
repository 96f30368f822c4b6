/*
 * Turns a WebP file in memory into an opaque bottom-up bitmap. decode() reads the size from the
 * file's header first, lets Image judge it, and only then has libwebp unpack the pixels, which are
 * blended row by row into the image. Failures come back as null, not as exceptions of
 * Image::Error.
 */
#include "interop/WebpPicture.h"

#include "content/BitmapInfo.h"

#include <webp/decode.h>

namespace sumire {

namespace {

struct WebpFree {
    void operator()(std::uint8_t* pixels) const { WebPFree(pixels); }
};

std::uint8_t onWhite(std::uint8_t value, std::uint8_t alpha)
{
    // Adding 127 rounds to the nearest value. Alpha 0 gives 255 and alpha 255 gives the value
    // itself; 100 at alpha 128 gives (12800 + 32385 + 127) / 255 = 177.
    return static_cast<std::uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

} // namespace

bool WebpPicture::recognizes(std::string_view bytes)
{
    return bytes.size() >= 12 && bytes.substr(0, 4) == "RIFF" && bytes.substr(8, 4) == "WEBP";
}

std::unique_ptr<Image> WebpPicture::decode(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    int width = 0;
    int height = 0;
    if (!WebPGetInfo(data, bytes.size(), &width, &height) || width <= 0 || height <= 0) {
        return nullptr;
    }
    auto image = std::make_unique<Image>();
    try {
        image->setHeader(BitmapInfo::create(width, height, 24, 0));
        // Refuses a picture over the program's limit before libwebp takes memory for it.
        image->checkHeader();
    } catch (const Image::Error&) {
        return nullptr;
    }
    const std::unique_ptr<std::uint8_t, WebpFree> pixels(WebPDecodeBGRA(data, bytes.size(), &width, &height));
    if (!pixels) {
        return nullptr;
    }
    image->CreateBitmap(Image::Writes::EveryPixel);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* from = pixels.get() + static_cast<std::size_t>(y) * width * 4;
        // Rows stand bottom up.
        std::uint8_t* to = image->row(height - 1 - y);
        // Both sides hold blue, green, red in that order; only the source has a fourth byte,
        // alpha.
        for (int x = 0; x < width; ++x, from += 4, to += 3) {
            to[0] = onWhite(from[0], from[3]);
            to[1] = onWhite(from[1], from[3]);
            to[2] = onWhite(from[2], from[3]);
        }
    }
    return image;
}

} // namespace sumire
