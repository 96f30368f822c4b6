#include "cli/SystemMessage.h"

#include "cli/ToolError.h"
#include "platform/posix/File.h"

#include <cerrno>
#include <filesystem>

namespace sumire::cli {

std::string SystemMessage::reason(int error, bool writing)
{
    switch (error) {
    case ENOENT:
        return "ファイルがありません";
    case ENOTDIR:
        return "途中のフォルダがありません";
    case EACCES:
    case EPERM:
        return writing ? "書き込みの権限がありません" : "読み取りの権限がありません";
    case EROFS:
        return "読み取り専用の場所にあります";
    case EISDIR:
        return "ファイルではなくフォルダです";
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
        return "他のプログラムが使用中です";
    case ENOSPC:
        return "ディスクに空きがありません";
    case EDQUOT:
        return "ディスクの使用量の上限に達しました";
    case ENAMETOOLONG:
        return "パスが長すぎます";
    case ELOOP:
        return "シンボリックリンクが循環しています";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます";
    case EIO:
        return "ディスクの読み書きに失敗しました";
    case ENOMEM:
        return "メモリが不足しました";
    case EFBIG:
    case EOVERFLOW:
        return "ファイルが大きすぎます";
    default:
        return "システムのエラー番号 " + std::to_string(error);
    }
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
