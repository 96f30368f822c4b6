/*
 * Checks how a Supple trims, stores, restores and opens its URL. The storage tests write a Supple
 * through stored() and compare the bytes with items built by hand, or read such items back through
 * a StoredItem. The opening tests run in a fixture whose opener keeps a list of what it is handed,
 * so no browser is involved. Errors are compared as codes from errorCode, where an empty optional
 * means that nothing was raised.
 */
#include "content/Supple.h"
#include "StoredItem.h"
#include "storage/MemoryWriter.h"

#include <gtest/gtest.h>
#include <vector>

using namespace sumire;
using namespace sumire::test;

namespace {

Bytes stored(const Supple& supple)
{
    return storedBytes([&](DataWriter& writer) { supple.Write(writer); });
}

class RecordingOpener : public UrlOpener {
public:
    std::vector<std::string> opened;
    bool succeeds = true;

protected:
    // The URL is recorded before the outcome is returned, so an attempt that is made to fail still
    // appears in `opened`.
    bool openWebUrl(const std::string& url) override
    {
        opened.push_back(url);
        return succeeds;
    }
};

class SuppleOpenTest : public ::testing::Test {
protected:
    // The installed opener is shared beyond this fixture, so TearDown has to take it out again
    // before the member it points to is destroyed.
    void SetUp() override { UrlOpener::install(&opener); }
    void TearDown() override { UrlOpener::install(nullptr); }
    RecordingOpener opener;
};

} // namespace

TEST(SuppleTest, SetTrimsSingleByteWhiteSpaceOnly)
{
    struct Case {
        const char* input;
        const char* url;
        bool hasUrl;
    };
    const Case cases[] = {
        {"  http://example.com/ \t", "http://example.com/", true},
        {"\r\nexample.com\r\n", "example.com", true},
        {"a b", "a b", true},
        {"\x81\x40x\x81\x40", "\x81\x40x\x81\x40", true}, // full-width spaces stay
        {"   ", "", false},
        {"", "", false},
        {nullptr, "", false},
    };
    for (const Case& c : cases) {
        Supple supple;
        supple.Set(c.input);
        EXPECT_EQ(supple.url(), c.url) << (c.input ? c.input : "null");
        EXPECT_EQ(supple.HasUrl(), c.hasUrl) << (c.input ? c.input : "null");
    }
}

// Bit 0 of the flags word tells whether there is a URL. Set touches that bit alone, so 0x80000002
// becomes 0x80000003 with a URL and returns to 0x80000002 with a blank one, while Clear zeroes the
// whole word.
TEST(SuppleTest, SetKeepsTheOtherFlagBits)
{
    // Bit 0 is clear here, so the four bytes of the flags word are a complete item.
    StoredItem item(littleEndian(0x80000002));
    Supple supple;
    supple.Read(item.reader());
    supple.Set("example.com");
    EXPECT_EQ(supple.flags(), 0x80000003u);
    supple.Set("  ");
    EXPECT_EQ(supple.flags(), 0x80000002u);
    supple.Clear();
    EXPECT_EQ(supple.flags(), 0u);
}

TEST(SuppleTest, StoredFormIsTheFlagsWordAndTheTerminatedUrl)
{
    Supple supple;
    EXPECT_EQ(stored(supple), littleEndian(0));
    supple.Set(" http://a.jp ");
    const Bytes item = stored(supple);
    // The length 12 takes in the literal's own zero byte after the 11 characters of the URL, which
    // makes an item of 16 bytes.
    EXPECT_EQ(item, littleEndian(1) + std::string("http://a.jp", 12));

    StoredItem back(item);
    Supple restored;
    restored.Read(back.reader());
    EXPECT_EQ(restored.url(), "http://a.jp");
    EXPECT_EQ(restored.flags(), 1u);
}

TEST(SuppleTest, RestoringItems)
{
    const std::string url255(255, 'u');
    struct Case {
        const char* name;
        Bytes item;
        std::optional<Supple::Code> code; // none: restores
        std::string url;
        std::uint32_t flags;
    };
    // With bit 0 set, the URL runs to the first zero byte or to the end of the data. If it turns
    // out empty, bit 0 is dropped, so a stored 1 comes back as 0.
    const Case cases[] = {
        {"255-byte URL", littleEndian(1) + url255 + std::string(1, '\0'), std::nullopt, url255, 1},
        {"flags 0 only", littleEndian(0), std::nullopt, "", 0},
        {"other bits as stored", littleEndian(0x10), std::nullopt, "", 0x10},
        {"immediate zero byte", littleEndian(1) + std::string(1, '\0'), std::nullopt, "", 0},
        {"URL ends with the data", littleEndian(1) + std::string("abc"), std::nullopt, "abc", 1},
        {"256 bytes without a zero", littleEndian(1) + std::string(256, 'u'), Supple::BadData, "", 0},
        {"flags word cut short", {1, 0}, Supple::ReadFailed, "", 0},
        {"flags 1 and nothing after", littleEndian(1), std::nullopt, "", 0},
    };
    for (const Case& c : cases) {
        StoredItem item(c.item);
        Supple supple;
        // The earlier URL shows that Read replaces the old state even when it raises an error.
        supple.Set("old");
        EXPECT_EQ(errorCode<Supple::Error>([&] { supple.Read(item.reader()); }), c.code) << c.name;
        EXPECT_EQ(supple.url(), c.url) << c.name;
        EXPECT_EQ(supple.flags(), c.flags) << c.name;
    }
}

TEST(SuppleTest, UrlTooLongToReadBackIsNotWritten)
{
    Supple supple;
    supple.Set(std::string(255, 'u').c_str());
    // The longest URL that can be read back: 4 bytes of flags, 255 characters and the zero byte.
    EXPECT_EQ(stored(supple).size(), 4u + 256u);

    supple.Set(std::string(256, 'u').c_str());
    MemoryWriter writer;
    // The writer is open and has room, so the refusal comes from the length of the URL alone.
    writer.Open(8192);
    EXPECT_EQ(errorCode<Supple::Error>([&] { supple.Write(writer); }), Supple::SaveFailed);
    // The length is checked before anything is written; not even the flags word goes out.
    EXPECT_EQ(writer.GetSize(), 0u);
    EXPECT_EQ(supple.url().size(), 256u);
}

TEST(SuppleTest, WriteFailureBecomesSuppleError)
{
    Supple supple;
    supple.Set("example.com");
    // This writer was never opened, so the write fails in the stream. errorCode catches only
    // Supple::Error, and an untranslated stream error would escape and fail the test.
    MemoryWriter closed;
    EXPECT_EQ(errorCode<Supple::Error>([&] { supple.Write(closed); }), Supple::WriteFailed);
    EXPECT_STREQ(Supple::Error(Supple::WriteFailed).message, "データの出力に失敗しました。");
}

TEST(SuppleTest, OnlyWebUrlsGoToTheDesktop)
{
    struct Case {
        const char* url;
        const char* handedOver; // null: refused
    };
    const Case cases[] = {
        {"http://example.com/a?b#c", "http://example.com/a?b#c"},
        {"HTTPS://example.com", "HTTPS://example.com"},
        {"www.example.com/page", "http://www.example.com/page"},
        {"example.com:8080/page", "http://example.com:8080/page"},
        {"localhost:8080", "http://localhost:8080"},
        {"example.com/a:b", "http://example.com/a:b"},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"mailto:someone@example.com", nullptr},
        {"C:\\Windows\\notepad.exe", nullptr},
        {"ftp://example.com", nullptr},
        {"httpx://example.com", nullptr},
    };
    for (const Case& c : cases) {
        const auto web = UrlOpener::webUrl(c.url);
        if (c.handedOver) {
            EXPECT_EQ(web, std::optional<std::string>(c.handedOver)) << c.url;
        } else {
            EXPECT_FALSE(web) << c.url;
        }
    }
}

TEST_F(SuppleOpenTest, OpenUrlHandsOverWebUrlsAndReportsTheRest)
{
    Supple supple;
    supple.Set(" www.example.com ");
    EXPECT_EQ(supple.OpenUrl(), UrlOpener::Result::Opened);

    supple.Set("javascript:alert(1)");
    EXPECT_EQ(supple.OpenUrl(), UrlOpener::Result::NotWebUrl);

    opener.succeeds = false;
    supple.Set("https://example.com");
    EXPECT_EQ(supple.OpenUrl(), UrlOpener::Result::Failed);

    // The javascript address is missing because it was refused before reaching the opener; the
    // https one is listed although opening it failed.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"http://www.example.com", "https://example.com"}));
}

TEST_F(SuppleOpenTest, OpenUrlWithoutUrlRaisesNoData)
{
    Supple supple;
    supple.Set("   ");
    const auto code = errorCode<Supple::Error>([&] { supple.OpenUrl(); });
    EXPECT_EQ(code, Supple::NoData);
    EXPECT_STREQ(Supple::Error(*code).message, "データが設定されていません。");
    EXPECT_TRUE(opener.opened.empty());
}

// This runs outside the fixture, so it relies on TearDown having removed the opener of any fixture
// test run earlier in the process.
TEST(SuppleTest, WithoutAnInstalledOpenerNothingOpens)
{
    Supple supple;
    supple.Set("http://example.com");
    EXPECT_EQ(supple.OpenUrl(), UrlOpener::Result::Failed);
}
