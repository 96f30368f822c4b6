// The desktop's opener as the windows use it: a page that no browser took is told, with the opener's reason.
#include "platform/qt/DesktopUrlOpener.h"
#include "platform/qt/MessageBox.h"
#include "support/TempDir.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace sumire::test {
namespace {

// An opener that writes `script` as a shell script: it gets the URL as $1.
QString opener(const TempDir& folder, const QByteArray& script)
{
    const QString path = QString::fromStdString(folder.file("opener"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + script + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

TEST(DesktopUrlOpenerTest, APageNoBrowserTookIsToldWithTheOpenersReason)
{
    const struct {
        QByteArray script;
        // The reason the warning gives, or nothing when the page opened.
        QString reason;
    } cases[] = {
        // xdg-open's own words are English: its exit status is told in Japanese instead.
        {"echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3",
         QStringLiteral("開くためのプログラムがありません")},
        {"exit 4", QStringLiteral("開く操作に失敗しました")},
        {"echo 'opener: 開けません' >&2; exit 9", QStringLiteral("opener: 開けません")},
        {"exit 9", QStringLiteral("終了コード 9")},
        {"exit 0", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script.toStdString());
        TempDir folder;
        DesktopUrlOpener desktop(opener(folder, c.script));
        MessageBox::clearHistory();
        EXPECT_EQ(UrlOpener::instance().open("example.com/\x89\xca"), UrlOpener::Result::Opened);
        if (c.reason.isEmpty()) {
            QTest::qWait(300);
            EXPECT_TRUE(MessageBox::history().empty());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return !MessageBox::history().empty(); }));
        EXPECT_EQ(MessageBox::history().back().text,
                  QStringLiteral("URLを開けませんでした。\n「http://example.com/果」\n(%1)").arg(c.reason));
        EXPECT_EQ(MessageBox::history().back().icon, QMessageBox::Warning);
    }
}

TEST(DesktopUrlOpenerTest, AMissingOpenerIsToldByTheShellsReason)
{
    DesktopUrlOpener desktop(QStringLiteral("/no/such/opener"));
    MessageBox::clearHistory();
    UrlOpener::instance().open("https://example.com/");
    ASSERT_TRUE(QTest::qWaitFor([] { return !MessageBox::history().empty(); }));
    EXPECT_TRUE(MessageBox::history().back().text.contains(QStringLiteral("/no/such/opener")));
}

} // namespace
} // namespace sumire::test
