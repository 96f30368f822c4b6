/*
 * Stands in for sound output and URL opening, reporting success so that callers carry on as if it
 * had happened.
 */
#include "support/RecordingDesktop.h"

namespace sumire::test {

RecordingDesktop::RecordingDesktop()
{
    SoundPlayer::install(this);
    UrlOpener::install(this);
}

// Leaves nothing installed rather than restoring a predecessor, so two instances must not overlap.
RecordingDesktop::~RecordingDesktop()
{
    SoundPlayer::install(nullptr);
    UrlOpener::install(nullptr);
}

bool RecordingDesktop::playAsync(const std::uint8_t*, std::uint32_t size)
{
    played.push_back(size);
    return true;
}

// Not recorded: only playAsync adds to played.
bool RecordingDesktop::playAndWait(const std::uint8_t*, std::uint32_t)
{
    return true;
}

bool RecordingDesktop::playFileAndWait(const std::string&)
{
    return true;
}

void RecordingDesktop::stopAll() noexcept {}

bool RecordingDesktop::openWebUrl(const std::string& url)
{
    opened.push_back(url);
    return true;
}

} // namespace sumire::test
