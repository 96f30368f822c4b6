/*
 * Turns an errno value into a fixed Japanese phrase through one switch, in which related codes
 * share a phrase and only a missing permission depends on `writing`.
 */
#include "platform/posix/SystemReason.h"

#include <cerrno>

namespace sumire {

std::string SystemReason::of(int error, bool writing)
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
    // File::open gives this code for a FIFO, a device or a socket.
    case ENODEV:
        return "通常のファイルではありません";
    // On Linux EAGAIN has the same value, so it gets this wording too.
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
        // A code without a phrase of its own, 0 included, is shown as its number.
        return "システムのエラー番号 " + std::to_string(error);
    }
}

} // namespace sumire
