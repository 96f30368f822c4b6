#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace sumire {

// What lies behind a failure, as far as anything does: every part is empty when it does not apply.
struct ErrorCause {
    // The file to blame.
    std::string file = {};
    // The system's errno value it was refused with, and whether it was refused for writing (which words a
    // missing permission takes).
    int reason = 0;
    bool writing = false;
    // The line of an input file, from 1.
    std::size_t line = 0;
    // The character (UTF-8) that cp932 cannot hold, and its value.
    std::string character = {};
    char32_t codePoint = 0;
    // What is wrong in the file, in words, where no system error is behind it.
    std::string detail = {};
};

// A failure below the windows: a code and the fixed text at that code in the raising domain's table, with its
// cause when one is known. Thrown by value, caught by reference; never owns its message.
struct Error {
    std::int32_t code = 0;
    const char* message = "";
    ErrorCause cause;
    // The domain whose code `code` is, known by its enum's type: a module loaded beside the program holds copies of
    // the core's objects, but the type's identity is the same on both sides.
    const std::type_info* domain = nullptr;

    // Whether this is the error `expected` of its domain, whatever type it was caught as and wherever it was made.
    template <typename Code> bool is(Code expected) const
    {
        return domain != nullptr && *domain == typeid(Code) && code == static_cast<std::int32_t>(expected);
    }
};

// The one sentence the user is told for `error`: its message first, the character it refused named before it,
// and the file and the system's reason in it ("問題の変更に失敗しました (B.Q_A: ディスクに空きがありません)。"), the
// message's first sentence only then.
// The line, where there is one, is the teller's to place.
std::string describe(const Error& error);
// What the brackets of that sentence hold: "B.JNL: ディスクに空きがありません", the file alone, the reason alone, or
// nothing.
std::string causeOf(const Error& error);

// The words for a character that cp932 cannot hold: "「𠮷」(U+20BB7)".
std::string characterName(std::string_view character, char32_t codePoint);

// A domain's codes are an enum class `Code` with a last enumerator Count, brought into the domain's class
// (`using enum Code`), and the domain defines `const char* messageOf(Code)` over one table (see messageIn).
// Inside a template, name a code through its enum (Book::Code::AddFailed): GCC 12 fails on Book::AddFailed there.
template <typename Code>
concept ErrorCode = std::is_enum_v<Code> && requires(Code code)
{
    {
        messageOf(code)
        } -> std::same_as<const char*>;
};

// The entry of `table` at `code`, the table tied to the codes by its size.
template <typename Code, std::size_t N> const char* messageIn(const char* const (&table)[N], Code code)
{
    static_assert(N == static_cast<std::size_t>(Code::Count), "one message for every code");
    const auto index = static_cast<std::size_t>(code);
    return index < N ? table[index] : "";
}

// The error type of one domain, known by its codes: a code of another domain does not make one.
template <ErrorCode CodeType> struct ErrorOf : Error {
    using Code = CodeType;

    explicit ErrorOf(Code code, ErrorCause cause = {})
        : Error{static_cast<std::int32_t>(code), messageOf(code), std::move(cause), &typeid(Code)}
    {
    }
    // Told in the words of the error of another layer that it stems from, with that error's cause.
    ErrorOf(Code code, const Error& told)
        : Error{static_cast<std::int32_t>(code), told.message, told.cause, &typeid(Code)}
    {
    }

    Code kind() const { return static_cast<Code>(code); }
};

} // namespace sumire
