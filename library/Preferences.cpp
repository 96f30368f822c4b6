/*
 * Turns the choices held in memory into a small text file of "key=value" lines and back. load()
 * resets each choice to its default, then passes each line that has a "=" to take(), which goes
 * through the clamping setters or setValue(), so text edited by hand meets the same limits as the
 * program's own calls. Choices with a type have their own members; window places, dialog folders
 * and the last book share the string map m_values under prefixed keys. save() writes both groups
 * out again through a temporary file.
 */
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

// The "\r" is in the set so that a file with CRLF line ends reads the same: getline leaves the
// "\r" at the end of each line. Text of blanks alone gives an empty string.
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
    // from_chars takes neither leading blanks nor a "+", and reports a number too large for int as
    // an error. So "99999999999" is refused here and the default stays, while "500" gets through
    // and is clamped by the setter. The sign test also turns away "-0".
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-') {
        return std::nullopt;
    }
    return value;
}

constexpr std::string_view kPlacePrefix = "place.";
constexpr std::string_view kFolderPrefix = "folder.";
constexpr std::string_view kLastBook = "lastBook";
// No window of ours is larger than this on any screen, nor stands further off.
constexpr int kFarthest = 100000;

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool fitsOneLine(std::string_view text)
{
    // The length 3 is given because a view built from the literal alone would end before the "\0"
    // and leave the zero byte out of the search.
    return !text.empty() && text.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// "x,y,width,height", each a whole number within reach, the sizes more than 0.
std::optional<Preferences::Place> placeOf(std::string_view text)
{
    int numbers[4];
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        // "10,20,800,600" passes: each round reads one number and the first three also step over a
        // comma. "10,20,800" fails in the third round, where the text ends in place of the comma,
        // and "10,20,800,600,5" fails after the loop because text is left over. The error is
        // tested before the number, which from_chars leaves unset on a failed parse.
        const auto [next, error] = std::from_chars(at, end, numbers[i]);
        if (error != std::errc() || numbers[i] < -kFarthest || numbers[i] > kFarthest) {
            return std::nullopt;
        }
        at = next;
        if (i < 3) {
            if (at == end || *at != ',') {
                return std::nullopt;
            }
            ++at;
        }
    }
    if (at != end || numbers[2] <= 0 || numbers[3] <= 0) {
        return std::nullopt;
    }
    return Preferences::Place{numbers[0], numbers[1], numbers[2], numbers[3]};
}

// The inverse of placeOf() for each place it accepts; setPlace() relies on this to check a place
// by its text.
std::string textOf(const Preferences::Place& place)
{
    return std::to_string(place.x) + "," + std::to_string(place.y) + "," + std::to_string(place.width) + "," +
           std::to_string(place.height);
}

} // namespace

Preferences::Preferences(std::string path) : m_path(std::move(path)) {}

void Preferences::load() noexcept
{
    // The defaults come first because every way out below, an early return or an exception, leaves
    // what is set so far. A second load() therefore keeps nothing of the first.
    m_direction = QuizDirection::Forward;
    m_retention = kDefaultRetention;
    m_newPerDay = kDefaultNewPerDay;
    m_speaks = true;
    m_speechSpeed = Speaker::kNormalSpeed;
    m_values.clear();
    try {
        File file;
        file.open(m_path, File::Mode::Read);
        if (file.length() > kLargestFile) {
            return;
        }
        std::string text(static_cast<std::size_t>(file.length()), '\0');
        // Cut to the bytes really read, which may be fewer than the length asked for, so that no
        // zero bytes of the filling are parsed as text.
        text.resize(file.read(text.data(), text.size()));
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            // Split at the first "=", so a value may hold more of them: "folder.Open=/a=b" gives
            // the key "folder.Open" and the value "/a=b". Keys must not contain one, which
            // setFolder() checks.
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

// Applies one line of the file. A key met twice takes its last acceptable value, and a line that
// fits no case is dropped, so the next save() no longer writes it.
void Preferences::take(const std::string& key, const std::string& value)
{
    if (key == "direction" && (value == "forward" || value == "reverse")) {
        m_direction = value == "reverse" ? QuizDirection::Reverse : QuizDirection::Forward;
    }
    const std::optional<int> number = numberOf(value);
    if (key == "retention" && number) {
        // Out of range is clamped, not refused: "retention=50" gives 70. A negative number never
        // gets this far, as numberOf() returns nothing for it.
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
    // Only these keys enter m_values. None of them equals a key that save() writes from a member,
    // so the file never holds the same key twice.
    if ((startsWith(key, kPlacePrefix) && placeOf(value)) ||
        (startsWith(key, kFolderPrefix) && key.size() > kFolderPrefix.size()) || key == kLastBook) {
        setValue(key, value);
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

std::string Preferences::value(const std::string& key) const
{
    const auto found = m_values.find(key);
    return found != m_values.end() ? found->second : std::string();
}

// A value that is empty or holds a line break or zero byte is ignored without notice and the
// earlier one stays, so no entry can be emptied through here. A line break let through would start
// a new line in the file and be read back as another key.
void Preferences::setValue(const std::string& key, const std::string& value)
{
    if (fitsOneLine(value)) {
        m_values[key] = value;
    }
}

std::optional<Preferences::Place> Preferences::place(std::string_view window) const
{
    return placeOf(value(std::string(kPlacePrefix) + std::string(window)));
}

void Preferences::setPlace(std::string_view window, const Place& place)
{
    // Checked by the same parser that reads the file, so whatever is kept here can be loaded
    // again. A width of 0 or an x of 200000 leaves the earlier place in force.
    if (placeOf(textOf(place))) {
        setValue(std::string(kPlacePrefix) + std::string(window), textOf(place));
    }
}

std::string Preferences::folder(std::string_view dialog) const
{
    return value(std::string(kFolderPrefix) + std::string(dialog));
}

void Preferences::setFolder(std::string_view dialog, const std::string& folder)
{
    // The dialog's title becomes part of the key, so it is held to one line and may have no "=",
    // at which load() would cut the key short.
    if (fitsOneLine(dialog) && dialog.find('=') == std::string_view::npos) {
        setValue(std::string(kFolderPrefix) + std::string(dialog), folder);
    }
}

std::string Preferences::lastBook() const
{
    return value(std::string(kLastBook));
}

void Preferences::setLastBook(const std::string& path)
{
    setValue(std::string(kLastBook), path);
}

bool Preferences::saveLastBook(const std::string& path) noexcept
{
    try {
        if (path == lastBook()) {
            return true;
        }
        // Building the key and storing the value can run out of memory; the exception has to be
        // caught here because one leaving a noexcept function ends the program.
        setLastBook(path);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return save();
}

bool Preferences::save() const noexcept
{
    try {
        std::string text = std::string("direction=") + (m_direction == QuizDirection::Reverse ? "reverse" : "forward") +
                           "\nretention=" + std::to_string(m_retention) + "\nnewPerDay=" + std::to_string(m_newPerDay) +
                           "\nspeech=" + (m_speaks ? "on" : "off") + "\nspeechSpeed=" + std::to_string(m_speechSpeed) +
                           "\n";
        for (const auto& [key, value] : m_values) {
            text += key + "=" + value + "\n";
        }
        // The whole text is ready before the temporary file is made, in the directory of m_path,
        // and only commitAs() puts it under the real name. A failure before that leaves the old
        // file untouched.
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
