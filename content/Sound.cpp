/*
 * Keeps a WAV file as one block of bytes and plays it through the process-wide SoundPlayer. Load
 * and adopt both clear the old content, check the RIFF and WAVE tags, and only then set buffer and
 * size together. The player reads the block in place, so playback has to stop before the bytes are
 * freed.
 */
#include "content/Sound.h"

#include "content/AsciiCase.h"
#include "content/ContentRestore.h"
#include "content/SoundPlayer.h"
#include "storage/MemoryReader.h"

namespace sumire {

namespace {

// Listed in the order of Sound::Code, from NotSet at 0 to UnplayableFormat at 10; a new code needs
// its message at the same position.
const char* const kMessages[] = {
    "音声が設定されていません。",
    "不明な音声形式です。",
    "データの読み込みに失敗しました。",
    "データの出力に失敗しました。",
    "データが違います。",
    "未サポートの音声形式です。",
    "ロードに失敗しました。",
    "セーブに失敗しました。",
    "音声再生に失敗しました。",
    "音声再生に失敗しました。音声を出せる装置がありません。",
    "音声再生に失敗しました。この WAV の形式は再生できません。",
};

// The first byte in the file is the lowest: "R" is 0x52, the low byte of 0x46464952.
constexpr std::uint32_t kRiff = 0x46464952; // "RIFF"
constexpr std::uint32_t kWave = 0x45564157; // "WAVE"

} // namespace

const char* messageOf(Sound::Code code)
{
    return messageIn(kMessages, code);
}

// The bytes keep their address, so a sound being played from `other` can go on without a Stop.
Sound::Sound(Sound&& other) noexcept : m_buffer(std::move(other.m_buffer)), m_size(other.m_size)
{
    other.m_size = 0;
}

Sound& Sound::operator=(Sound&& other) noexcept
{
    // Without this test a self-move would free the very bytes it is meant to keep.
    if (this != &other) {
        Clear();
        m_buffer = std::move(other.m_buffer);
        m_size = other.m_size;
        other.m_size = 0;
    }
    return *this;
}

Sound::~Sound()
{
    Clear();
}

void Sound::Load(std::int32_t format, DataReader& reader)
{
    // Clearing before the format test leaves the sound empty for an unknown format too.
    Clear();
    if (format != kFormatWav) {
        throw Error(UnknownFormat);
    }
    restoreOrEmpty(*this, ReadFailed, [&] {
        checkWave(reader);
        // GetLength is the real length of a file or window, so this allocation is bounded by the data.
        const std::uint32_t size = reader.GetLength();
        if (size > kMaxSize) {
            throw Error(LoadFailed);
        }
        auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
        // The new block starts uninitialised, so a short read is refused while the block is still
        // local.
        if (reader.Read(buffer.get(), size) < size) {
            throw Error(BadData);
        }
        m_buffer = std::move(buffer);
        m_size = size;
    });
}

void Sound::adopt(std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t size)
{
    Clear();
    restoreOrEmpty(*this, ReadFailed, [&] {
        if (size > kMaxSize) {
            throw Error(LoadFailed);
        }
        MemoryReader reader({bytes.get(), size});
        checkWave(reader);
        // Ownership passes only after the check; until then `bytes` frees the block when an error
        // is thrown.
        m_buffer = std::move(bytes);
        m_size = size;
    });
}

void Sound::checkWave(DataReader& reader)
{
    if (reader.ReadLong() != kRiff) {
        throw Error(BadData);
    }
    reader.ReadLong(); // the RIFF chunk size plays no part
    if (reader.ReadLong() != kWave) {
        throw Error(BadData);
    }
    // Load reads the whole file next, header included, so the 12 bytes consumed here must be read
    // again.
    reader.Seek(0);
}

void Sound::Save(std::int32_t format, DataWriter& writer) const
{
    if (!m_buffer) {
        throw Error(NotSet);
    }
    if (format != kFormatWav) {
        throw Error(UnknownFormat);
    }
    if (m_size > kMaxSize) {
        throw Error(SaveFailed);
    }
    try {
        writer.Write(m_buffer.get(), m_size);
    } catch (const DataStream::Error&) {
        throw Error(WriteFailed);
    }
}

void Sound::Play(bool wait) const
{
    // Comes before the empty test, so playing an empty sound still silences the current one, then
    // raises NotSet.
    Stop();
    if (!m_buffer) {
        throw Error(NotSet);
    }
    SoundPlayer& player = SoundPlayer::instance();
    const bool played = wait ? player.playAndWait(m_buffer.get(), m_size) : player.playAsync(m_buffer.get(), m_size);
    if (!played) {
        switch (player.lastRefusal()) {
        case SoundPlayer::Refusal::NoDevice:
            throw Error(NoSoundDevice);
        case SoundPlayer::Refusal::Format:
            throw Error(UnplayableFormat);
        case SoundPlayer::Refusal::Failed:
            break;
        }
        throw Error(PlayFailed);
    }
}

void Sound::Stop()
{
    SoundPlayer::instance().stopAll();
}

void Sound::Clear()
{
    // The player may still be reading the buffer.
    Stop();
    m_buffer.reset();
    m_size = 0;
}

std::int32_t SoundFormatFromPath(const std::string& path)
{
    // "a.b.WAV" gives "WAV" and matches; "wav" without a dot gives 0.
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return 0;
    }
    return equalsIgnoringAsciiCase(std::string_view(path).substr(dot + 1), "wav") ? Sound::kFormatWav : 0;
}

} // namespace sumire
