#pragma once

#include "import/FirstFew.h"
#include "interop/ByteBudget.h"
#include "interop/ZipArchive.h"
#include "platform/posix/TemporaryFile.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sumire {

// An Anki package (.apkg, .colpkg) as it is read: the newest collection it holds, unpacked to a private
// temporary file of our own, and the list of its media. Both layouts are read: the legacy one (collection.anki2
// or collection.anki21 as they are, a JSON media map, entries 0, 1, …) and the current one (a `meta` entry,
// collection.anki21b and the media list compressed with zstd, the list as protobuf).
class AnkiPackage {
public:
    struct MediaFile {
        // The file's name, as the cards name it.
        std::string name;
        // The zip entry that holds it.
        std::string entry;
    };

    // Raises DeckError.
    explicit AnkiPackage(const std::string& path, const UnpackLimits& limits = {});

    // The collection's SQLite file, removed with this object.
    const std::string& collectionPath() const { return m_collection->path(); }
    // The media the package lists and holds.
    const std::vector<MediaFile>& media() const { return m_media; }
    // Names the media list gives for entries the zip does not hold, or that no file may be named.
    const FirstFew<std::string>& missingMedia() const { return m_missingMedia; }
    enum class MediaRead { Read, Missing, TooLarge };
    // The bytes of the media file `name` into `bytes`, unpacked and counted against the deck's budget: Missing when
    // the package has no such file, TooLarge as soon as they would pass `limit`, `bytes` then empty. Raises
    // DeckError.
    MediaRead readMedia(const std::string& name, std::size_t limit, std::string& bytes);

private:
    enum class Layout { Legacy, Latest };

    Layout layoutOf();
    void unpack(std::uint64_t index, bool zstd, const ZipArchive::Sink& sink);
    void unpackCollection(Layout layout);
    void readMedia(Layout layout);
    std::string readSmall(std::uint64_t index, bool zstd);
    void addMedia(std::string name, std::string entry);

    ZipArchive m_zip;
    ByteBudget m_budget;
    std::unique_ptr<TemporaryFile> m_collection;
    Layout m_layout = Layout::Legacy;
    std::vector<MediaFile> m_media;
    std::map<std::string, std::size_t, std::less<>> m_mediaByName;
    FirstFew<std::string> m_missingMedia;
};

} // namespace sumire
