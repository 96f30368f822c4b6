#include "library/Settings.h"

#include "platform/posix/File.h"
#include "platform/posix/SystemLibrary.h"
#include "platform/posix/TemporaryFile.h"
#include "storage/FileReader.h"
#include "storage/FuzzBuild.h"
#include "storage/MemoryReader.h"
#include "storage/MemoryWriter.h"

#include <algorithm>
#include <array>
#include <new>
#include <optional>
#include <sodium.h>
#include <span>
#include <string.h>

namespace sumire {

namespace {

// Never a byte of a password hash (printable ASCII) nor of Shift-JIS or UTF-8 text, so no scrambled byte is zero.
constexpr char kKey = static_cast<char>(0xFF);
constexpr std::uint32_t kFormat = 0;
// Each string of the file has at most this many bytes before its zero byte.
constexpr std::uint32_t kStringLimit = 256;

// Nothing when the string is longer than the file allows, which makes the whole file unusable.
std::optional<std::string> readString(DataReader& reader)
{
    char buffer[kStringLimit];
    const std::uint32_t length = reader.ReadString(buffer, kStringLimit);
    if (length == kStringLimit) {
        return std::nullopt;
    }
    return std::string(buffer, length);
}

// The strings of the file as stored: the scrambled password field, then the cue sound paths. The strings are
// read a byte at a time, so the file's first bytes, as many as its fields can take, are read at once and
// parsed in memory.
std::optional<std::array<std::string, 4>> readFields(const std::string& path)
{
    std::array<std::uint8_t, 4 + 4 * kStringLimit> bytes;
    FileReader file;
    file.Open(path);
    MemoryReader reader(std::span(bytes.data(), file.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()))));
    if (reader.ReadLong() != kFormat) {
        return std::nullopt;
    }
    std::array<std::string, 4> fields;
    for (std::string& field : fields) {
        std::optional<std::string> text = readString(reader);
        if (!text) {
            return std::nullopt;
        }
        field = std::move(*text);
    }
    return fields;
}

void writeString(DataWriter& writer, const std::string& text)
{
    writer.Write(text.c_str(), static_cast<std::uint32_t>(text.size() + 1));
}

bool fitsTheFile(const std::string& text)
{
    return text.size() < kStringLimit && text.find('\0') == std::string::npos;
}

bool isPasswordHash(const std::string& field)
{
    return field.starts_with(crypto_pwhash_argon2id_STRPREFIX) || field.starts_with(crypto_pwhash_argon2i_STRPREFIX);
}

// The password hash's calls, from libsodium loaded with the first password hashed or checked: loading the
// settings at the program's start does not wait for the library.
struct Sodium {
    decltype(&::crypto_pwhash_str) hash;
    decltype(&::crypto_pwhash_str_verify) verify;
};

std::optional<Sodium> loadSodium()
{
    const SystemLibrary library("libsodium.so.23");
    decltype(&::sodium_init) init = nullptr;
    Sodium sodium{};
    if (library.find(init, "sodium_init") && library.find(sodium.hash, "crypto_pwhash_str") &&
        library.find(sodium.verify, "crypto_pwhash_str_verify") && init() >= 0) {
        return sodium;
    }
    return std::nullopt;
}

// Null when the library cannot be had.
const Sodium* sodium()
{
    static const std::optional<Sodium> loaded = loadSodium();
    return loaded ? &*loaded : nullptr;
}

// libsodium's interactive cost; a fuzz build hashes at the least cost the library accepts.
constexpr unsigned long long kHashPasses =
    unlessFuzzing<unsigned long long>(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_OPSLIMIT_MIN);
constexpr std::size_t kHashMemory =
    unlessFuzzing<std::size_t>(crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_MIN);

// Throws std::bad_alloc: the library fails only when it cannot get the memory the hash needs.
std::string hashPassword(const std::string& password)
{
    char hash[crypto_pwhash_STRBYTES];
    if (sodium() == nullptr || sodium()->hash(hash, password.data(), password.size(), kHashPasses, kHashMemory) != 0) {
        throw std::bad_alloc();
    }
    return hash;
}

// A field that is not a hash was written by a copy that kept the password in clear; it is hashed at once.
std::string passwordHashFromField(const std::string& field)
{
    if (field.empty() || isPasswordHash(field)) {
        return field;
    }
    return hashPassword(field);
}

} // namespace

void Settings::load(const std::string& path) noexcept
{
    m_loaded = true;
    try {
        std::optional<std::array<std::string, 4>> fields = readFields(path);
        if (!fields) {
            clear();
            return;
        }
        std::string& password = (*fields)[0];
        scramble(password);
        // No password the program writes holds a zero byte; a field that unscrambles to one is damaged, and
        // saved again it would end early and shift every cue sound after it.
        if (password.find('\0') != std::string::npos) {
            explicit_bzero(password.data(), password.size());
            clear();
            return;
        }
        m_passwordHash = passwordHashFromField(password);
        explicit_bzero(password.data(), password.size());
        std::move(fields->begin() + 1, fields->end(), m_cueSoundPaths.begin());
    } catch (const DataStream::Error&) {
        clear();
    } catch (const std::bad_alloc&) {
        clear();
    }
}

void Settings::save(const std::string& path) const noexcept
{
    if (!m_loaded) {
        return;
    }
    try {
        MemoryWriter content;
        content.Open(1024);
        content.WriteLong(kFormat);
        std::string password = m_passwordHash;
        scramble(password);
        writeString(content, password);
        for (const std::string& cue : m_cueSoundPaths) {
            writeString(content, cue);
        }
        TemporaryFile temporary(TemporaryFile::directoryOf(path));
        temporary.file().write(content.GetBuffer(), content.GetSize());
        temporary.commitAs(path);
    } catch (const DataStream::Error&) {
        // A failed save is not reported; the old file stays as it was.
    } catch (const File::Failure&) {
    } catch (const std::bad_alloc&) {
    }
}

void Settings::clear()
{
    m_passwordHash.clear();
    for (std::string& cue : m_cueSoundPaths) {
        cue.clear();
    }
}

void Settings::scramble(std::string& text)
{
    const auto end = std::find(text.begin(), text.end(), '\0');
    std::for_each(text.begin(), end, [](char& c) { c = static_cast<char>(c ^ kKey); });
}

bool Settings::checkPassword(const std::string& entry) const
{
    if (m_passwordHash.empty() || entry.empty()) {
        return m_passwordHash.empty() && entry.empty();
    }
    return sodium() != nullptr && sodium()->verify(m_passwordHash.c_str(), entry.data(), entry.size()) == 0;
}

PasswordChange Settings::changePassword(const std::string& current, const std::string& next,
                                        const std::string& confirmation)
{
    if (current.empty() && next.empty() && confirmation.empty()) {
        return PasswordChange::NothingToDo;
    }
    if (!checkPassword(current)) {
        return PasswordChange::WrongPassword;
    }
    if (next != confirmation) {
        return PasswordChange::Mismatch;
    }
    m_passwordHash = next.empty() ? std::string() : hashPassword(next);
    return PasswordChange::Changed;
}

const char* Settings::message(PasswordChange result)
{
    switch (result) {
    case PasswordChange::NothingToDo:
        return nullptr;
    case PasswordChange::WrongPassword:
        return "パスワードが違います。\nパスワードの変更は行われません。";
    case PasswordChange::Mismatch:
        return "新しいパスワードが確認用と一致しません。\nパスワードの変更はキャンセルされます。";
    case PasswordChange::Changed:
        return "パスワードを変更しました";
    }
    return nullptr;
}

const std::string& Settings::cueSoundPath(CueSound cue) const
{
    return m_cueSoundPaths[static_cast<std::size_t>(cue)];
}

bool Settings::setCueSoundPath(CueSound cue, const std::string& path)
{
    if (!fitsTheFile(path)) {
        return false;
    }
    m_cueSoundPaths[static_cast<std::size_t>(cue)] = path;
    return true;
}

} // namespace sumire
