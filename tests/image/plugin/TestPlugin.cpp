// A plug-in for the tests. It reads any data that starts with "TEST", and what it does is picked by the
// name it is copied under: the word after the last "-" of "<order>-<behaviour>.spi". When the variable
// SUMIRE_TEST_PLUGIN_LOG names a file, every call is appended to it as one line.

#include "content/SusiePlugin.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

std::string behaviour()
{
    Dl_info self{};
    if (!::dladdr(reinterpret_cast<void*>(&GetPluginInfo), &self) || !self.dli_fname) {
        return {};
    }
    std::string name = self.dli_fname;
    name = name.substr(name.rfind('/') + 1);
    name = name.substr(name.rfind('-') + 1);
    name = name.substr(0, name.find('.'));
    for (char& c : name) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

void log(const std::string& line)
{
    const char* path = std::getenv("SUMIRE_TEST_PLUGIN_LOG");
    if (!path) {
        return;
    }
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s %s\n", behaviour().c_str(), line.c_str());
        std::fclose(file);
    }
}

void put32(unsigned char* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

SumireLocalHandle block(std::size_t size, unsigned char** data)
{
    SumireLocalHandle handle = sumireLocalAlloc(size);
    *data = static_cast<unsigned char*>(sumireLocalLock(handle));
    sumireLocalUnlock(handle);
    return handle;
}

// A 40-byte header, then `entries` palette entries where entry i is (blue i, green 255 - i, red 7, 0).
[[maybe_unused]] SumireLocalHandle infoBlock(std::int32_t width, std::int32_t height, std::uint16_t bitCount,
                                             std::uint32_t clrUsed, std::uint32_t entries)
{
    unsigned char* info = nullptr;
    SumireLocalHandle handle = block(40 + 4 * entries, &info);
    put32(info, 40);
    put32(info + 4, static_cast<std::uint32_t>(width));
    put32(info + 8, static_cast<std::uint32_t>(height));
    info[12] = 1;
    info[14] = static_cast<unsigned char>(bitCount);
    put32(info + 32, clrUsed);
    for (std::uint32_t i = 0; i < entries; ++i) {
        info[40 + 4 * i] = static_cast<unsigned char>(i);
        info[41 + 4 * i] = static_cast<unsigned char>(255 - i);
        info[42 + 4 * i] = 7;
    }
    return handle;
}

// Rows of `stride` bytes where byte x of memory row y is 10 * y + x.
[[maybe_unused]] SumireLocalHandle bitsBlock(std::size_t stride, std::size_t rows, std::size_t size)
{
    unsigned char* bits = nullptr;
    SumireLocalHandle handle = block(size, &bits);
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < stride && y * stride + x < size; ++x) {
            bits[y * stride + x] = static_cast<unsigned char>(10 * y + x);
        }
    }
    return handle;
}

} // namespace

extern "C" {

int32_t GetPluginInfo(int32_t infoNumber, char* buffer, int32_t bufferLength)
{
    const char* tag = behaviour() == "othertag" ? "00AM" : SUSIE_IMPORT_TAG;
    log("GetPluginInfo " + std::to_string(infoNumber) + " " + std::to_string(bufferLength));
    if (infoNumber != 0 || bufferLength < 5) {
        return 0;
    }
    std::memcpy(buffer, tag, 5);
    return 4;
}

int32_t IsSupported(const char* fileName, uintptr_t data)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    int trailingZeros = 0;
    while (trailingZeros < SUSIE_PROBE_SIZE && bytes[SUSIE_PROBE_SIZE - 1 - trailingZeros] == 0) {
        ++trailingZeros;
    }
    log(std::string("IsSupported ") + (fileName ? "name" : "null") + " " + std::to_string(trailingZeros));
    return behaviour() != "refuse" && std::memcmp(bytes, "TEST", 4) == 0;
}

#ifndef SUMIRE_TEST_PLUGIN_WITHOUT_GET_PICTURE
int32_t GetPicture(const char*, intptr_t length, uint32_t flags, SumireLocalHandle* info, SumireLocalHandle* bits,
                   SusieProgress progress, intptr_t userData)
{
    log("GetPicture " + std::to_string(length) + " " + std::to_string(flags) + " " + (progress ? "callback" : "null") +
        " " + std::to_string(userData));
    const std::string what = behaviour();
    if (what == "fail") {
        // A plug-in that gives up half-way may leave a block behind; the host frees it.
        *info = infoBlock(3, 2, 8, 0, 256);
        return SUSIE_BROKEN_DATA;
    }
    if (what == "ok24") {
        *info = infoBlock(2, 2, 24, 0, 0);
        *bits = bitsBlock(8, 2, 16);
    } else if (what == "bits32") {
        *info = infoBlock(2, 2, 32, 0, 0);
        *bits = bitsBlock(8, 2, 16);
    } else if (what == "topdown") {
        *info = infoBlock(3, -2, 8, 0, 256);
        *bits = bitsBlock(4, 2, 8);
    } else if (what == "shortbits") {
        *info = infoBlock(3, 2, 8, 0, 256);
        *bits = bitsBlock(4, 2, 7);
    } else {
        // An 8-bit picture of 3 × 2 whose biClrUsed 0 stands for 256 entries.
        *info = infoBlock(3, 2, 8, 0, 256);
        *bits = bitsBlock(4, 2, 8);
    }
    return SUSIE_SUCCESS;
}
#endif

} // extern "C"
