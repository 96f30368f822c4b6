#pragma once

#include "storage/DataReader.h"
#include "storage/DataWriter.h"
#include "storage/Error.h"

#include <cstdint>
#include <memory>
#include <string>

namespace sumire {

// A WAV recording: the bytes of the whole file, RIFF header included, exactly as loaded. Played from
// memory through the installed SoundPlayer; every path that frees the bytes stops playback first.
class Sound {
public:
    enum class Code : std::int32_t {
        NotSet = 0,
        UnknownFormat = 1,
        ReadFailed = 2,
        WriteFailed = 3,
        BadData = 4,
        Unsupported = 5,
        LoadFailed = 6,
        SaveFailed = 7,
        PlayFailed = 8,
        NoSoundDevice = 9,
        UnplayableFormat = 10,
        Count
    };
    using enum Code;
    friend const char* messageOf(Code code);
    using Error = ErrorOf<Code>;

    // The format numbers stored in a book and passed to Load and Save.
    static constexpr std::int32_t kFormatWav = 1;
    // The largest sound a book holds, some twelve minutes of CD-quality stereo: larger files are refused
    // when loaded, and a stored sound that claims more is refused before anything is allocated for it.
    static constexpr std::uint32_t kMaxSize = 128 * 1024 * 1024;

    Sound() = default;
    Sound(Sound&& other) noexcept;
    Sound& operator=(Sound&& other) noexcept;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    virtual ~Sound();

    // Replaces the content with the WAV file filling `reader`; empty after any failure.
    void Load(std::int32_t format, DataReader& reader);
    // Replaces the content with the WAV file of `size` bytes at the start of `bytes`, made in memory, taking
    // the memory rather than copying it; empty after any failure, which Load would raise.
    void adopt(std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t size);
    void Save(std::int32_t format, DataWriter& writer) const;
    // Stops the sound playing, then plays this one; `wait` returns only when it has finished.
    void Play(bool wait) const;
    // Stops whatever sound the process plays.
    static void Stop();
    void Clear();

    bool hasSound() const { return m_buffer != nullptr; }
    const std::uint8_t* buffer() const { return m_buffer.get(); }
    std::uint32_t size() const { return m_size; }

private:
    // Reads the start of a WAV file from `reader`, leaving it at position 0; raises BadData for any other file.
    static void checkWave(DataReader& reader);

    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::uint32_t m_size = 0;
};

// kFormatWav when the text after the last "." of `path` is "wav" in any letter case, otherwise 0.
std::int32_t SoundFormatFromPath(const std::string& path);

} // namespace sumire
