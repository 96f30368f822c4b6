#include "storage/Error.h"

#include "platform/posix/SystemReason.h"

#include <cstdio>

namespace sumire {

namespace {

// The sentence without its full stop and whatever follows it, for a cause to be put in before the stop.
std::string firstSentence(const std::string& text)
{
    return text.substr(0, text.find("。"));
}

} // namespace

std::string describe(const Error& error)
{
    const ErrorCause& cause = error.cause;
    std::string text = error.message;
    if (!cause.character.empty()) {
        text = characterName(cause.character, cause.codePoint) + " は" + text;
    }
    const std::string behind = causeOf(error);
    if (behind.empty()) {
        return text;
    }
    // A sentence that already ends in brackets takes the cause inside them, not in a second pair.
    std::string sentence = firstSentence(text);
    if (sentence.ends_with(")")) {
        sentence.pop_back();
        return sentence + "、" + behind + ")。";
    }
    return sentence + " (" + behind + ")。";
}

std::string causeOf(const Error& error)
{
    const ErrorCause& cause = error.cause;
    const std::string reason = cause.reason != 0 ? SystemReason::of(cause.reason, cause.writing) : cause.detail;
    const std::string separator = cause.file.empty() || reason.empty() ? "" : ": ";
    return cause.file + separator + reason;
}

std::string characterName(std::string_view character, char32_t codePoint)
{
    char value[16];
    std::snprintf(value, sizeof value, "U+%04X", static_cast<unsigned>(codePoint));
    return "「" + std::string(character) + "」(" + value + ")";
}

} // namespace sumire
