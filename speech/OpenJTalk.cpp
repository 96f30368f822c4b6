/*
 * Runs an external program to turn text into sound. find() does the checks on disk once and fixes
 * the three paths; speak() then needs nothing but those paths and may be called many times. Text
 * goes out through one temporary file and the recording comes back through another, read by
 * WavFile::read(). Failures of files, of the program or of memory end as an empty optional, so
 * callers test the result instead of catching.
 */
#include "speech/OpenJTalk.h"

#include "platform/posix/ChildProcess.h"
#include "platform/posix/Directory.h"
#include "platform/posix/File.h"
#include "platform/posix/TemporaryFile.h"
#include "speech/WavFile.h"

#include <algorithm>
#include <new>

namespace sumire {

namespace {

// Two thousand characters take Open JTalk a few seconds; this only stops one that hangs.
constexpr std::chrono::seconds kLimit{60};
// Far more than the capped text can make (some minutes at 48 kHz).
constexpr std::uint64_t kLargestOutput = 64 * 1024 * 1024;

bool isVoice(const Directory::Entry& entry)
{
    // The name must be longer than the extension, so a file called just ".htsvoice" is no voice.
    constexpr std::string_view kExtension = ".htsvoice";
    return entry.kind != Directory::Kind::Directory && entry.name.size() > kExtension.size() &&
           entry.name.ends_with(kExtension);
}

// Sorted so that the choice depends on the names alone, not on the order in which the disk lists
// them.
std::vector<Directory::Entry> sortedEntries(const std::string& path)
{
    std::vector<Directory::Entry> entries = Directory::list(path);
    std::ranges::sort(entries, {}, &Directory::Entry::name);
    return entries;
}

std::optional<std::string> firstVoice(const std::string& directory)
{
    const std::vector<Directory::Entry> entries = sortedEntries(directory);
    for (const Directory::Entry& entry : entries) {
        if (isVoice(entry)) {
            return directory + "/" + entry.name;
        }
    }
    // Folders are looked into only when the directory itself holds no voice, and one level deep:
    // "b.htsvoice" here wins over "a/x.htsvoice".
    for (const Directory::Entry& entry : entries) {
        if (entry.kind != Directory::Kind::Directory) {
            continue;
        }
        for (const Directory::Entry& inner : sortedEntries(directory + "/" + entry.name)) {
            if (isVoice(inner)) {
                return directory + "/" + entry.name + "/" + inner.name;
            }
        }
    }
    return std::nullopt;
}

} // namespace

OpenJTalk::OpenJTalk(std::string program, std::string voice, std::string dictionary)
    : m_program(std::move(program)),
      m_voice(std::move(voice)),
      m_dictionary(std::move(dictionary))
{
}

std::optional<OpenJTalk> OpenJTalk::find(const std::string& program, const std::string& voiceDirectory,
                                         const std::string& dictionary)
{
    std::optional<std::string> voice;
    try {
        if (!File::exists(program) || !Directory::status(dictionary)) {
            return std::nullopt;
        }
        // The search comes after the cheaper checks, and a File::Failure while listing ends it as
        // if there were no voice.
        voice = firstVoice(voiceDirectory);
    } catch (const File::Failure&) {
        return std::nullopt;
    }
    if (!voice) {
        return std::nullopt;
    }
    return OpenJTalk(program, std::move(*voice), dictionary);
}

std::optional<Pcm> OpenJTalk::speak(const std::string& text, int speed) const
{
    try {
        TemporaryFile input("");
        input.file().write(text.data(), text.size());
        // The program opens the file by its path, so the text must have left our buffer before the
        // program starts.
        input.file().flush();
        const TemporaryFile output("");
        // The speed goes as a factor, so 150 percent becomes "1.500000".
        const std::optional<int> status =
            ChildProcess::run(m_program,
                              {"-x", m_dictionary, "-m", m_voice, "-r", std::to_string(speed / 100.0), "-ow",
                               output.path(), input.path()},
                              kLimit);
        // An empty status differs from 0 too, so a run without an exit status is refused like one
        // that failed.
        if (status != 0) {
            return std::nullopt;
        }
        File wav(output.path(), File::Mode::Read);
        const std::uint64_t length = wav.length();
        // Checked before the buffer is made, so that the file's length cannot ask for more memory
        // than the limit.
        if (length > kLargestOutput) {
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        // Cut to the bytes really read, so that the parser sees no zeros left over from the
        // allocation.
        bytes.resize(wav.read(bytes.data(), bytes.size()));
        return WavFile::read(bytes);
    } catch (const File::Failure&) {
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

} // namespace sumire
