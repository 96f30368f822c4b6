// Each file dialog opens in the folder it was last left in, kept by title in the preferences.
#include "library/Preferences.h"
#include "platform/qt/FileDialog.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace sumire::test {
namespace {

TEST(FileDialogFoldersTest, EachDialogOpensWhereItWasLastLeftWhileTheFolderIsThere)
{
    TempDir dir;
    const std::string pictures = dir.file("絵");
    std::filesystem::create_directory(pictures);
    Preferences preferences(dir.file(Preferences::kFileName));
    FileDialog::resetTestHooks();
    FileDialog::rememberFoldersIn(&preferences);

    FileDialog::setNextFileName(QString::fromStdString(pictures + "/りんご.png"));
    FileDialog::openFile(nullptr, QStringLiteral("画像データ読み込み"), QStringLiteral("全て|*.*||"));
    EXPECT_EQ(FileDialog::lastFolder(), QString());
    // Cancelled: the folder stays as it was.
    FileDialog::setNextFileName(QString());
    FileDialog::openFile(nullptr, QStringLiteral("画像データ読み込み"), QStringLiteral("全て|*.*||"));
    EXPECT_EQ(FileDialog::lastFolder(), QString::fromStdString(pictures));
    // Another dialog has its own folder.
    FileDialog::setNextFileName(QString());
    FileDialog::saveFile(nullptr, QStringLiteral("問題ファイル選択"), QStringLiteral("全て|*.*||"));
    EXPECT_EQ(FileDialog::lastFolder(), QString());

    // Kept in the file at once.
    Preferences saved(dir.file(Preferences::kFileName));
    saved.load();
    EXPECT_EQ(saved.folder("画像データ読み込み"), pictures);

    // A folder that is gone is not offered.
    std::filesystem::remove(pictures);
    FileDialog::setNextFileName(QString());
    FileDialog::openFile(nullptr, QStringLiteral("画像データ読み込み"), QStringLiteral("全て|*.*||"));
    EXPECT_EQ(FileDialog::lastFolder(), QString());
    FileDialog::rememberFoldersIn(nullptr);
}

} // namespace
} // namespace sumire::test
