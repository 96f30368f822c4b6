/*
 * Writes an export of one question whose answer picture is a link to nothing, and returns it with
 * the line and sentence expected from its failing import.
 */
#include "support/BrokenImport.h"

#include "support/TempDir.h"

#include <filesystem>

namespace sumire::test {

BrokenImport BrokenImport::write(const std::string& folder)
{
    const std::string path = folder + "/LOST.TXT";
    const std::string picture = folder + "/LOST1A.JPG";
    writeFile(path, "＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝（問題番号：1）\r\n"
                    "【問題】\r\n\r\nq\r\n\r\n【答え】\r\n\r\na\r\n\r\n");
    // The link's own name can be found in the folder, but opening it fails.
    std::filesystem::create_symlink(folder + "/gone.jpg", picture);
    return {path, 1, "画像か音声のファイルを読み込めません (" + picture + ": ファイルがありません)。"};
}

} // namespace sumire::test
