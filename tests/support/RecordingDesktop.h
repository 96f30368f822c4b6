#pragma once

#include "content/SoundPlayer.h"
#include "content/UrlOpener.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sumire::test {

// The process's sound player and URL opener for as long as it lives: plays and opens nothing, and remembers
// the sizes of the sounds started and the URLs opened.
class RecordingDesktop : public SoundPlayer, public UrlOpener {
public:
    RecordingDesktop();
    ~RecordingDesktop() override;
    RecordingDesktop(const RecordingDesktop&) = delete;
    RecordingDesktop& operator=(const RecordingDesktop&) = delete;

    bool playAsync(const std::uint8_t* data, std::uint32_t size) override;
    bool playAndWait(const std::uint8_t* data, std::uint32_t size) override;
    bool playFileAndWait(const std::string& path) override;
    void stopAll() noexcept override;

    std::vector<std::uint32_t> played;
    std::vector<std::string> opened;

protected:
    bool openWebUrl(const std::string& url) override;
};

} // namespace sumire::test
