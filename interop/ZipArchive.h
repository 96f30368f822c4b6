#pragma once

#include "interop/ByteBudget.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace sumire {

// A zip file read through libzip, whose central directory is checked against its local headers as it opens.
// Every entry is read through a ByteBudget, and every name must stay inside the folder it would unpack to.
class ZipArchive {
public:
    using Sink = std::function<void(const char* bytes, std::size_t count)>;

    // Raises DeckError Unreadable, NotZip or UnsafeName.
    explicit ZipArchive(const std::string& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    std::optional<std::uint64_t> find(const std::string& name) const;
    // The entry's bytes as they come out, each piece through `sink`, counted against `budget`. Raises
    // DeckError DamagedEntry when the entry cannot be read or its checksum does not match.
    void read(std::uint64_t index, ByteBudget& budget, const Sink& sink) const;
    // The bytes in the zip file of the entry, before unpacking.
    std::uint64_t packedSize(std::uint64_t index) const;
    const char* name(std::uint64_t index) const;

    // Whether `name` unpacks inside its folder: no absolute path, drive, backslash or ".." step.
    static bool isSafeName(std::string_view name);

private:
    zip* m_zip = nullptr;
};

} // namespace sumire
