#include "cli/SystemMessage.h"

#include "cli/ToolError.h"
#include "platform/posix/File.h"
#include "platform/posix/SystemReason.h"

#include <cerrno>
#include <filesystem>

namespace sumire::cli {

std::string SystemMessage::reason(int error, bool writing)
{
    return SystemReason::of(error, writing);
}

std::string SystemMessage::reading(int error)
{
    return "読み込めません (" + reason(error) + ")。";
}

std::string SystemMessage::writing(int error)
{
    return "書き込めません (" + reason(error, true) + ")。";
}

void SystemMessage::checkReadable(const std::string& path)
{
    try {
        File probe(path, File::Mode::Read);
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored)) {
            throw File::Failure{EISDIR};
        }
    } catch (const File::Failure& failure) {
        throw ToolError{path + ": " + reading(failure.error)};
    }
}

} // namespace sumire::cli
