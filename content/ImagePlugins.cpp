/*
 * Decodes pictures through shared libraries found in one directory, and gathers the file patterns
 * those libraries announce. For a load, each library in name order is opened, identified by its
 * tag and asked whether it knows the data; the first that says yes decodes it into two memory
 * blocks, which are checked and copied into the image. A library that does not fit yields false
 * and the search goes on, while an exception ends it. The small owner classes tie unloading,
 * freeing and unlocking to scope, so their order of declaration matters.
 */
#include "content/ImagePlugins.h"

#include "content/AsciiCase.h"
#include "content/Image.h"
#include "content/SusiePlugin.h"
#include "platform/posix/Directory.h"
#include "platform/posix/ProgramDirectory.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <new>
#include <vector>

namespace sumire {

namespace {

constexpr char kExtension[] = ".spi";

// Shared by the whole process; empty stands for the program's own directory.
std::string g_directory;

bool isPluginName(const std::string& name)
{
    // sizeof counts the terminating zero, so the suffix is 4 characters long. The length test
    // keeps the subtraction below from wrapping.
    const std::size_t length = sizeof kExtension - 1;
    return name.size() >= length &&
           equalsIgnoringAsciiCase(std::string_view(name).substr(name.size() - length), kExtension);
}

// The plug-in files of `directory`, in name order whatever the letter case.
std::vector<std::string> pluginPaths(const std::string& directory)
{
    std::vector<std::string> names;
    for (const Directory::Entry& entry : Directory::list(directory)) {
        if (entry.kind == Directory::Kind::RegularFile && isPluginName(entry.name)) {
            names.push_back(entry.name);
        }
    }
    // The platform the plug-ins come from lists names without regard to case.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return lessIgnoringAsciiCase(a, b); });
    for (std::string& name : names) {
        name = directory + "/" + name;
    }
    return names;
}

// A plug-in library, loaded for one attempt and unloaded with the object.
class PluginLibrary {
public:
    // RTLD_NOW makes a library with unresolved functions fail here instead of during a later call.
    // RTLD_LOCAL keeps its symbols from serving other libraries, which matters as plug-ins export
    // the same names.
    explicit PluginLibrary(const std::string& path) : m_handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~PluginLibrary()
    {
        if (m_handle) {
            ::dlclose(m_handle);
        }
    }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    explicit operator bool() const { return m_handle != nullptr; }

    template <typename Function>

    Function function(const char* name) const
    {
        // Null when the library lacks the name, so callers test the result before calling it.
        return reinterpret_cast<Function>(::dlsym(m_handle, name));
    }

private:
    void* m_handle;
};

// A local-memory block that a plug-in returned; it is ours to free.
class ReturnedBlock {
public:
    ReturnedBlock() = default;
    ~ReturnedBlock() { sumireLocalFree(m_handle); }
    ReturnedBlock(const ReturnedBlock&) = delete;
    ReturnedBlock& operator=(const ReturnedBlock&) = delete;

    SumireLocalHandle* receiver() { return &m_handle; }
    SumireLocalHandle handle() const { return m_handle; }

private:
    SumireLocalHandle m_handle = nullptr;
};

// A returned block locked for reading.
class LockedBlock {
public:
    // The members are initialized in the order they are declared, and the size depends on the data
    // pointer. A block that cannot be locked gets size 0, which the size checks of the callers
    // then refuse.
    explicit LockedBlock(const ReturnedBlock& block)
        : m_handle(block.handle()),
          m_data(static_cast<const std::uint8_t*>(sumireLocalLock(m_handle))),
          m_size(m_data ? sumireLocalSize(m_handle) : 0)
    {
    }
    ~LockedBlock() { sumireLocalUnlock(m_handle); }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    SumireLocalHandle m_handle;
    const std::uint8_t* m_data;
    std::size_t m_size;
};

// The whole data, zero-filled to at least the size a plug-in may probe.
std::unique_ptr<std::uint8_t[]> memoryImage(DataReader& reader, std::uint32_t& length)
{
    try {
        length = reader.GetLength();
        if (length > ImagePlugins::kMaxDataBytes) {
            throw Image::Error(Image::OutOfMemory);
        }
        // `length` stays the true data size even when the buffer is larger: a 10-byte file still
        // gets SUSIE_PROBE_SIZE bytes, zero after the tenth.
        std::unique_ptr<std::uint8_t[]> data(new (std::nothrow)
                                                 std::uint8_t[std::max<std::uint32_t>(length, SUSIE_PROBE_SIZE)]());
        if (!data) {
            throw Image::Error(Image::OutOfMemory);
        }
        reader.Read(data.get(), length);
        return data;
    } catch (const DataStream::Error&) {
        throw Image::Error(Image::LoadFailed);
    }
}

// The header and palette of a plug-in's picture, checked against the block that holds them.
BitmapInfo headerFrom(const LockedBlock& block)
{
    // The size is checked before BitmapInfo is given the pointer, as the block may be shorter than
    // a header.
    if (block.size() < BitmapInfo::kHeaderSize) {
        throw Image::Error(Image::BadData);
    }
    BitmapInfo header(block.data());
    if (header.bitCount() == 8) {
        // A count of 0 means a full palette. The upper limit is tested before the block size, so a
        // huge count cannot overflow the multiplication.
        const std::uint32_t entries = header.clrUsed() == 0 ? BitmapInfo::kMaxPaletteEntries : header.clrUsed();
        if (entries > BitmapInfo::kMaxPaletteEntries ||
            block.size() < BitmapInfo::kHeaderSize + entries * BitmapInfo::kEntrySize) {
            throw Image::Error(Image::BadData);
        }
        header.setPalette(entries);
        std::memcpy(header.palette(), block.data() + BitmapInfo::kHeaderSize, entries * BitmapInfo::kEntrySize);
    } else if (header.bitCount() != 24) {
        throw Image::Error(Image::Unsupported);
    }
    // The image is bottom-up and uncompressed; a plug-in's top-down or compressed rows are not.
    if (header.height() < 0 || header.compression() != 0) {
        throw Image::Error(Image::Unsupported);
    }
    return header;
}

} // namespace

void ImagePlugins::LoadWithPlugin(Image& image, DataReader& reader)
{
    for (const std::string& path : pluginPaths(directory())) {
        // An earlier plug-in's attempt may have read the data to its end, so each one starts again
        // from position 0.
        reader.Seek(0);
        if (TryPlugin(image, path, reader)) {
            return;
        }
    }
    throw Image::Error(Image::UnknownFormat);
}

bool ImagePlugins::TryPlugin(Image& image, const std::string& path, DataReader& reader)
{
    // Declared first and therefore destroyed last: the blocks the plug-in returned are unlocked
    // and freed while its code is still loaded.
    const PluginLibrary library(path);
    if (!library) {
        return false;
    }
    const auto getPluginInfo = library.function<SusieGetPluginInfo>("GetPluginInfo");
    if (!getPluginInfo) {
        return false;
    }
    char tag[8] = {};
    getPluginInfo(0, tag, sizeof tag);
    // The buffer starts as zeros, so a plug-in that writes nothing fails the comparison. Four
    // bytes are compared; what follows them is ignored.
    if (std::memcmp(tag, SUSIE_IMPORT_TAG, 4) != 0) {
        return false;
    }
    const auto isSupported = library.function<SusieIsSupported>("IsSupported");
    const auto getPicture = library.function<SusieGetPicture>("GetPicture");
    if (!isSupported || !getPicture) {
        return false;
    }

    std::uint32_t length = 0;
    std::unique_ptr<std::uint8_t[]> data = memoryImage(reader, length);
    if (!isSupported(nullptr, reinterpret_cast<std::uintptr_t>(data.get()))) {
        return false;
    }
    ReturnedBlock info;
    ReturnedBlock bits;
    if (getPicture(reinterpret_cast<const char*>(data.get()), length, SUSIE_INPUT_MEMORY, info.receiver(),
                   bits.receiver(), nullptr, 0) != SUSIE_SUCCESS) {
        // The plug-in has already claimed the data, so its failure is final: throwing keeps the
        // remaining plug-ins from being tried.
        throw Image::Error(Image::BadData);
    }
    // The input copy is no longer needed and goes before the pixel memory is taken, which lowers
    // the peak.
    data.reset();

    // The temporary lock lasts until the end of this statement, so the block stays locked while
    // headerFrom reads it.
    image.setHeader(headerFrom(LockedBlock(info)));
    const LockedBlock pixels(bits);
    // A header may claim a picture far larger than the bits handed over: that is refused before the
    // picture's memory is taken.
    if (image.height() > 0 &&
        pixels.size() < std::uint64_t{image.stride()} * static_cast<std::uint32_t>(image.height())) {
        throw Image::Error(Image::BadData);
    }
    // EveryPixel fits because the copy below covers all rows with their padding: 5×2 pixels at 24
    // bits are 2 rows of 16 bytes, 32 in all.
    image.CreateBitmap(Image::Writes::EveryPixel);
    const std::uint64_t size = std::uint64_t{image.stride()} * image.height();
    if (pixels.size() < size) {
        throw Image::Error(Image::BadData);
    }
    std::memcpy(image.pixels(), pixels.data(), size);
    return true;
}

std::vector<std::string> ImagePlugins::patterns()
{
    // The interface numbers its texts: 0 the tag, then for each format its patterns (2, 4, ...) and its name.
    constexpr std::int32_t kMaxFormats = 16;
    std::vector<std::string> found;
    for (const std::string& path : pluginPaths(directory())) {
        const PluginLibrary library(path);
        const auto getPluginInfo = library ? library.function<SusieGetPluginInfo>("GetPluginInfo") : nullptr;
        if (!getPluginInfo) {
            continue;
        }
        char text[256] = {};
        // One byte fewer than the buffer is offered, so the last stays zero and the text is always
        // terminated.
        getPluginInfo(0, text, sizeof text - 1);
        if (std::memcmp(text, SUSIE_IMPORT_TAG, 4) != 0) {
            continue;
        }
        for (std::int32_t format = 0; format < kMaxFormats; ++format) {
            // Cleared before each question, so that a shorter answer carries no tail of the
            // previous one.
            std::fill(std::begin(text), std::end(text), '\0');
            if (getPluginInfo(2 * format + 2, text, sizeof text - 1) <= 0) {
                break;
            }
            std::string_view rest(text);
            while (!rest.empty()) {
                // Without a further ';' find gives npos, and the minimum turns that into the
                // rest's length. "*.aa;*.b" gives end 4 and drops 5 characters; then "*.b" gives
                // end 3 and drops 3, which ends the loop.
                const std::size_t end = std::min(rest.find(';'), rest.size());
                const std::string pattern(rest.substr(0, end));
                rest.remove_prefix(std::min(end + 1, rest.size()));
                // Patterns keep the order they are first met in. The comparison heeds letter case,
                // so "*.AA" and "*.aa" both stay.
                if (!pattern.empty() && std::ranges::find(found, pattern) == found.end()) {
                    found.push_back(pattern);
                }
            }
        }
    }
    return found;
}

void ImagePlugins::setDirectory(const std::string& directory)
{
    g_directory = directory;
}

std::string ImagePlugins::directory()
{
    // Asked anew at each call, so a change by setDirectory takes effect with the next load or
    // pattern list.
    return g_directory.empty() ? programDirectory() : g_directory;
}

} // namespace sumire
