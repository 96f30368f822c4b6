#include "library/Preferences.h"

#include "platform/posix/File.h"
#include "platform/posix/TemporaryFile.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>
#include <sstream>
#include <utility>

namespace sumire {

namespace {

// Far more than the few lines we write; a larger file is not ours and is not read.
constexpr std::size_t kLargestFile = 64 * 1024;

std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A whole number in decimal digits and nothing else.
std::optional<int> numberOf(const std::string& text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-') {
        return std::nullopt;
    }
    return value;
}

} // namespace

Preferences::Preferences(std::string path) : m_path(std::move(path)) {}

void Preferences::load() noexcept
{
    m_direction = QuizDirection::Forward;
    m_retention = kDefaultRetention;
    m_newPerDay = kDefaultNewPerDay;
    m_speaks = true;
    m_speechSpeed = Speaker::kNormalSpeed;
    try {
        File file;
        file.open(m_path, File::Mode::Read);
        if (file.length() > kLargestFile) {
            return;
        }
        std::string text(static_cast<std::size_t>(file.length()), '\0');
        text.resize(file.read(text.data(), text.size()));
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos) {
                take(trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
            }
        }
    } catch (const File::Failure&) {
        // No file yet, or one we cannot read: the defaults hold.
    } catch (const std::bad_alloc&) {
    }
}

void Preferences::take(const std::string& key, const std::string& value)
{
    if (key == "direction" && (value == "forward" || value == "reverse")) {
        m_direction = value == "reverse" ? QuizDirection::Reverse : QuizDirection::Forward;
    }
    const std::optional<int> number = numberOf(value);
    if (key == "retention" && number) {
        setRetention(*number);
    }
    if (key == "newPerDay" && number) {
        setNewPerDay(*number);
    }
    if (key == "speech" && (value == "on" || value == "off")) {
        m_speaks = value == "on";
    }
    if (key == "speechSpeed" && number) {
        setSpeechSpeed(*number);
    }
}

void Preferences::setSpeechSpeed(int percent)
{
    m_speechSpeed = std::clamp(percent, Speaker::kSlowest, Speaker::kFastest);
}

void Preferences::setRetention(int percent)
{
    m_retention = std::clamp(percent, kLeastRetention, kMostRetention);
}

void Preferences::setNewPerDay(int count)
{
    m_newPerDay = std::clamp(count, 0, kMostNewPerDay);
}

bool Preferences::save() const noexcept
{
    try {
        const std::string text =
            std::string("direction=") + (m_direction == QuizDirection::Reverse ? "reverse" : "forward") +
            "\nretention=" + std::to_string(m_retention) + "\nnewPerDay=" + std::to_string(m_newPerDay) +
            "\nspeech=" + (m_speaks ? "on" : "off") + "\nspeechSpeed=" + std::to_string(m_speechSpeed) + "\n";
        TemporaryFile temporary(TemporaryFile::directoryOf(m_path));
        temporary.file().write(text.data(), text.size());
        temporary.commitAs(m_path);
        return true;
    } catch (const File::Failure&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

} // namespace sumire
