/*
 * Reads a package in two stages. Construction settles the layout first, then unpacks the
 * collection to a temporary file and indexes the media list, leaving the media themselves in the
 * zip; a caller later fetches those one at a time by name. The layout is kept because it also
 * decides whether a media entry needs zstd. Entries of both stages pass through unpack() and draw
 * on the same budget.
 */
#include "interop/AnkiPackage.h"

#include "interop/AnkiMessages.pb.h"
#include "interop/DeckError.h"
#include "interop/SqliteDatabase.h"
#include "interop/ZstdStream.h"

namespace sumire {

namespace {

// The collections a package may hold, newest first.
const char* const kLatestCollection = "collection.anki21b";
const char* const kLegacyCollections[] = {"collection.anki21", "collection.anki2"};
// The meta entry and the media list are small: a list of a million media stays below this.
constexpr std::size_t kMaxSmallEntry = 64 * 1024 * 1024;

// A media name becomes a file's name: one component, no more.
bool isFileName(const std::string& name)
{
    // A slash fails here on its own account, so "a/b.jpg" is turned away whatever isSafeName makes
    // of it.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           ZipArchive::isSafeName(name);
}

} // namespace

AnkiPackage::AnkiPackage(const std::string& path, const UnpackLimits& limits) : m_zip(path), m_budget(limits)
{
    m_layout = layoutOf();
    unpackCollection(m_layout);
    readMedia(m_layout);
}

AnkiPackage::Layout AnkiPackage::layoutOf()
{
    const std::optional<std::uint64_t> meta = m_zip.find("meta");
    if (!meta) {
        return m_zip.find(kLatestCollection) ? Layout::Latest : Layout::Legacy;
    }
    anki::PackageMetadata metadata;
    // Read without zstd in either layout, since this entry is what tells how the others are
    // stored.
    const std::string bytes = readSmall(*meta, false);
    if (!metadata.ParseFromString(bytes)) {
        throw DeckError(DeckError::DamagedEntry, ErrorCause{.file = "meta"});
    }
    switch (metadata.version()) {
    case anki::PackageMetadata::VERSION_LEGACY_1:
    case anki::PackageMetadata::VERSION_LEGACY_2:
        return Layout::Legacy;
    case anki::PackageMetadata::VERSION_LATEST:
        return Layout::Latest;
    default:
        throw DeckError(DeckError::UnknownVersion, ErrorCause{.file = "meta"});
    }
}

void AnkiPackage::unpackCollection(Layout layout)
{
    std::optional<std::uint64_t> index;
    if (layout == Layout::Latest) {
        // No fallback: a Latest package without this entry raises NoCollection even when an older
        // collection lies beside it.
        index = m_zip.find(kLatestCollection);
    } else {
        for (const char* name : kLegacyCollections) {
            // The first name found wins, so with both present collection.anki21 is read and
            // collection.anki2 ignored.
            if ((index = m_zip.find(name))) {
                break;
            }
        }
    }
    if (!index) {
        throw DeckError(DeckError::NoCollection);
    }
    try {
        m_collection = std::make_unique<TemporaryFile>("");
    } catch (const File::Failure& failure) {
        throw DeckError::scratchFailed(failure);
    }
    File& file = m_collection->file();
    // A failed write is turned into a DeckError inside the sink, so it leaves unpack() as the
    // error the constructor promises.
    const auto write = [&file](const char* bytes, std::size_t count) {
        try {
            file.write(bytes, count);
        } catch (const File::Failure& failure) {
            throw DeckError::scratchFailed(failure);
        }
    };
    unpack(*index, layout == Layout::Latest, write);
    file.close();
}

std::string AnkiPackage::readSmall(std::uint64_t index, bool zstd)
{
    std::string bytes;
    unpack(index, zstd, [&](const char* data, std::size_t count) {
        // Checked before the append, so the string never grows past the cap; exactly 64 MiB still
        // passes.
        if (bytes.size() + count > kMaxSmallEntry) {
            throw DeckError(DeckError::TooLarge, ErrorCause{.file = m_zip.name(index)});
        }
        bytes.append(data, count);
    });
    return bytes;
}

void AnkiPackage::unpack(std::uint64_t index, bool zstd, const ZipArchive::Sink& sink)
{
    if (!zstd) {
        m_zip.read(index, m_budget, sink);
        return;
    }
    const std::string entry = m_zip.name(index);
    // The zstd layer gets a budget stream of its own, its ratio measured against the entry's size
    // in the zip. With the default limits, 100,000 packed bytes may grow to 100,000,000; 1,000
    // packed bytes may still reach the 64 MiB floor, though their ratio alone would allow
    // 1,000,000.
    ZstdStream unpacked(m_budget.stream(m_zip.packedSize(index), entry), entry, sink);
    m_zip.read(index, m_budget, [&](const char* data, std::size_t count) { unpacked.write(data, count); });
    unpacked.finish();
}

void AnkiPackage::readMedia(Layout layout)
{
    const std::optional<std::uint64_t> index = m_zip.find("media");
    // A package without a media list is a deck without media, not a damaged one.
    if (!index) {
        return;
    }
    const std::string bytes = readSmall(*index, layout == Layout::Latest);
    if (layout == Layout::Latest) {
        anki::MediaEntries entries;
        if (!entries.ParseFromString(bytes)) {
            throw DeckError(DeckError::DamagedEntry, ErrorCause{.file = "media"});
        }
        for (int i = 0; i < entries.entries_size(); ++i) {
            const anki::MediaEntry& entry = entries.entries(i);
            // Without a name of its own an entry goes by its place in the list: the third is the
            // zip entry "2".
            const std::uint32_t zipName =
                entry.has_legacy_zip_filename() ? entry.legacy_zip_filename() : static_cast<std::uint32_t>(i);
            addMedia(entry.name(), std::to_string(zipName));
        }
        return;
    }
    // The legacy map is JSON, {"0": "name.jpg", …}: read by SQLite's own JSON functions.
    SqliteDatabase json(":memory:");
    SqliteDatabase::Statement map(json, "SELECT key, value FROM json_each(?) WHERE type = 'text'");
    // An empty string is not valid JSON, so an empty list is passed as an empty object.
    map.bind(1, bytes.empty() ? std::string_view("{}") : std::string_view(bytes));
    try {
        while (map.step()) {
            // The map runs from zip entry to file name, the reverse of addMedia's arguments: {"0":
            // "name.jpg"} gives name "name.jpg", entry "0".
            addMedia(std::string(map.text(1)), std::string(map.text(0)));
        }
    } catch (const DeckError&) {
        throw DeckError(DeckError::DamagedEntry, ErrorCause{.file = "media"});
    }
}

void AnkiPackage::addMedia(std::string name, std::string entry)
{
    if (!isFileName(name) || !m_zip.find(entry)) {
        m_missingMedia.add(std::move(name));
        return;
    }
    // The index is taken before the push, so it is the place the new file is about to get. A name
    // listed twice keeps its first index: both files stay in the list, but a read by name finds
    // the first.
    m_mediaByName.emplace(name, m_media.size());
    m_media.push_back({std::move(name), std::move(entry)});
}

// Bytes spent are not given back to the budget, so reading the same file twice counts twice.
AnkiPackage::MediaRead AnkiPackage::readMedia(const std::string& name, std::size_t limit, std::string& bytes)
{
    bytes.clear();
    const auto found = m_mediaByName.find(name);
    if (found == m_mediaByName.end()) {
        return MediaRead::Missing;
    }
    const MediaFile& media = m_media[found->second];
    // Thrown by the sink to stop unpacking at once.
    struct PastLimit {};
    try {
        // The entry is sure to be found, as addMedia admits only names the zip holds.
        unpack(*m_zip.find(media.entry), m_layout == Layout::Latest,
               [&bytes, limit](const char* data, std::size_t count) {
                   // The held size never exceeds the limit, so the subtraction cannot wrap, while
                   // a sum might. With a limit of 100 and 90 bytes held, a chunk of 11 stops the
                   // read and one of 10 fits.
                   if (count > limit - bytes.size()) {
                       throw PastLimit();
                   }
                   bytes.append(data, count);
               });
    } catch (const PastLimit&) {
        bytes = std::string();
        return MediaRead::TooLarge;
    }
    return MediaRead::Read;
}

} // namespace sumire
