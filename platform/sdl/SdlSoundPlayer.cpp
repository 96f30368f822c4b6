#include "platform/sdl/SdlSoundPlayer.h"

#include <climits>
#include <memory>

namespace sumire {

namespace {

constexpr Uint16 kDeviceFrames = 1024;

struct WavDeleter {
    void operator()(Uint8* samples) const { SDL_FreeWAV(samples); }
};

std::uint64_t bytesPerSecond(const SDL_AudioSpec& spec)
{
    // SDL_AUDIO_BITSIZE gives an int; the format's low byte is its bit size, never negative.
    return static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(spec.format)) / 8 * spec.channels *
           static_cast<std::uint64_t>(spec.freq);
}

} // namespace

SdlSoundPlayer::SdlSoundPlayer() = default;

SdlSoundPlayer::~SdlSoundPlayer()
{
    closeDevice();
    if (m_audioReady) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// Opening the audio system probes the sound servers, which costs a noticeable part of the program's start;
// it waits for the first sound.
bool SdlSoundPlayer::audioReady()
{
    if (!m_audioTried) {
        m_audioTried = true;
        m_audioReady = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return m_audioReady;
}

bool SdlSoundPlayer::playAsync(const std::uint8_t* data, std::uint32_t size)
{
    stopAll();
    if (size > INT_MAX) {
        return false;
    }
    return start(SDL_RWFromConstMem(data, static_cast<int>(size)));
}

bool SdlSoundPlayer::playAndWait(const std::uint8_t* data, std::uint32_t size)
{
    if (!playAsync(data, size)) {
        return false;
    }
    waitUntilFinished(queuedBytes());
    return true;
}

bool SdlSoundPlayer::playFileAndWait(const std::string& path)
{
    stopAll();
    if (!start(SDL_RWFromFile(path.c_str(), "rb"))) {
        return false;
    }
    waitUntilFinished(queuedBytes());
    return true;
}

void SdlSoundPlayer::stopAll() noexcept
{
    if (m_device != 0) {
        SDL_PauseAudioDevice(m_device, 1);
        SDL_ClearQueuedAudio(m_device);
    }
}

std::uint32_t SdlSoundPlayer::queuedBytes() const
{
    return m_device != 0 ? SDL_GetQueuedAudioSize(m_device) : 0;
}

bool SdlSoundPlayer::isPlaying() const
{
    return m_device != 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING && queuedBytes() > 0;
}

bool SdlSoundPlayer::start(SDL_RWops* source)
{
    m_refusal = Refusal::Failed;
    if (!source || !audioReady()) {
        if (source) {
            SDL_RWclose(source);
            m_refusal = Refusal::NoDevice;
        }
        return false;
    }
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &spec, &samples, &length)) {
        m_refusal = Refusal::Format;
        return false;
    }
    const std::unique_ptr<Uint8, WavDeleter> owned(samples);
    if (!openDeviceFor(spec) || SDL_QueueAudio(m_device, samples, length) != 0) {
        m_refusal = Refusal::NoDevice;
        return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

bool SdlSoundPlayer::openDeviceFor(const SDL_AudioSpec& spec)
{
    if (m_device != 0 && spec.freq == m_spec.freq && spec.format == m_spec.format && spec.channels == m_spec.channels) {
        return true;
    }
    closeDevice();
    SDL_AudioSpec wanted = spec;
    // The WAV loader asks for 4096-frame buffers; shorter ones start and stop cue sounds sooner.
    wanted.samples = kDeviceFrames;
    // No allowed changes: the device takes the sound's own format and SDL converts behind it.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0) {
        return false;
    }
    m_spec = wanted;
    return true;
}

void SdlSoundPlayer::closeDevice() noexcept
{
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }
}

void SdlSoundPlayer::waitUntilFinished(std::uint32_t queued) const
{
    // A device that stops consuming (unplugged, broken driver) must not hang the program: give up after
    // twice the sound's length and a little more.
    const std::uint64_t rate = bytesPerSecond(m_spec);
    const std::uint64_t lengthMs = rate > 0 ? std::uint64_t{queued} * 1000 / rate : 0;
    const std::uint64_t deadline = SDL_GetTicks64() + 2 * lengthMs + 2000;
    while (queuedBytes() > 0 && SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_PLAYING &&
           SDL_GetTicks64() < deadline) {
        SDL_Delay(5);
    }
    // The last buffer handed to the device is still sounding when the queue runs empty.
    if (m_spec.freq > 0) {
        SDL_Delay(static_cast<Uint32>(std::uint64_t{m_spec.samples} * 1000 / static_cast<std::uint64_t>(m_spec.freq)));
    }
}

} // namespace sumire
