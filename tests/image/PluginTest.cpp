/*
 * Checks how Image loads pictures through plug-ins, using the shipped GIF plug-in and a
 * purpose-built one that writes down the calls it receives. The PluginTest fixture points
 * ImagePlugins at a temporary directory, install() fills it with copies of test_plugin.so, and the
 * name of each copy decides how that copy behaves. A test then loads 100 bytes of made-up data and
 * compares the error, the picture and the log read back by calls(). The plug-in directory and the
 * log variable are process-wide, so the fixture sets both before a test and clears them after it.
 */
#include "ImageFixtures.h"

#include "content/Image.h"
#include "content/ImagePlugins.h"
#include "platform/posix/ProgramDirectory.h"
#include "storage/FileReader.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace sumire;
using namespace sumire::test;

namespace {

// Data the test plug-in accepts: "TEST" and then anything, 100 bytes in all.
Bytes testData()
{
    // The filler must not be zero: the plug-in logs how many zero bytes end its 2048-byte probe,
    // and 2048 - 100 = 1948 comes out only if the data itself ends in something else.
    Bytes data(100, 0xAA);
    std::copy_n("TEST", 4, data.begin());
    return data;
}

// The two palettes share no colour, so a picture decoded with the wrong table fails at every
// pixel. For example, pixel (1, 2) has index 7 % 4 = 3, which is white here and {100, 110, 120} in
// the local table.
const std::vector<Rgb> kGlobal = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
const std::vector<Rgb> kLocal = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};

// A GIF of 7 × 11 whose pixel (x, y) has index (x + 3y) % 4.
GifSpec gifSpec(bool interlaced, bool local)
{
    GifSpec spec{.width = 7, .height = 11, .interlaced = interlaced, .globalPalette = kGlobal};
    if (local) {
        spec.localPalette = kLocal;
    }
    // Eleven rows put at least one row in each of the four GIF interlace passes (0 and 8; 4; 2, 6
    // and 10; the odd ones), and neighbouring rows differ because the index moves on by 3 per row.
    for (int y = 0; y < spec.height; ++y) {
        Bytes row(7);
        for (int x = 0; x < 7; ++x) {
            row[x] = static_cast<std::uint8_t>((x + 3 * y) % 4);
        }
        spec.indices.push_back(row);
    }
    return spec;
}

// Every test but the first finds its plug-ins in a directory of its own; calls are logged beside it.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ImagePlugins::setDirectory(m_plugins.path());
        ::setenv("SUMIRE_TEST_PLUGIN_LOG", m_log.file("calls").c_str(), 1);
    }
    void TearDown() override
    {
        // The GifPluginTest cases set no directory and count on the plug-in beside the executable,
        // so a temporary directory must not stay configured after this test.
        ImagePlugins::setDirectory({});
        ::unsetenv("SUMIRE_TEST_PLUGIN_LOG");
    }

    // Puts a copy of a plug-in built for the tests into the directory under `name`.
    void install(const std::string& name, const std::string& built = "test_plugin.so")
    {
        // A copy is needed because the plug-in finds its behaviour in the path it was loaded from:
        // "3-othertag.SPI" acts as "othertag". copy_file throws if the target exists, so each name
        // can be installed once per test.
        std::filesystem::copy_file(programDirectory() + "/" + built, m_plugins.file(name));
    }

    // Returns the calls since the start of the test, oldest first. If no plug-in was called, the
    // log does not exist, the stream fails to open and the result is empty.
    std::vector<std::string> calls() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_log.file("calls"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::optional<Image::Code> load(Image& image, const Bytes& data = testData())
    {
        return loadError(image, Image::kFormatPlugin, data);
    }

    TempDir m_plugins;
    TempDir m_log;
};

} // namespace

// The GIF plug-in the project ships, found where the program looks: beside the executable.
TEST(GifPluginTest, ReadsTheFirstFrameThroughThePluginBesideTheExecutable)
{
    ASSERT_TRUE(fileExists(programDirectory() + "/GIF.SPI"));
    TempDir dir;
    for (bool interlaced : {false, true}) {
        for (bool local : {false, true}) {
            const GifSpec spec = gifSpec(interlaced, local);
            writeFile(dir.file("picture.gif"), makeGif(spec));
            FileReader reader;
            reader.Open(dir.file("picture.gif"));
            Image image;
            image.Load(ImageFormatFromPath(dir.file("picture.gif")), reader);

            const std::vector<Rgb>& palette = local ? kLocal : kGlobal;
            EXPECT_TRUE(hasPixels(image, 7, 11, [&](int x, int y) { return palette[(x + 3 * y) % 4]; }))
                << "interlaced " << interlaced << ", local palette " << local;
            EXPECT_EQ(image.bitCount(), 8);
            EXPECT_EQ(image.header().clrUsed(), 4u);
        }
    }
}

TEST(GifPluginTest, BrokenGifsFailInThePluginWithBadDataAndOthersAreNotItsOwn)
{
    // giflib will not write a picture without colours: take away the global table of a file that has one.
    Bytes noPalette = makeGif(gifSpec(false, false));
    // Byte 10 is the packed field of the screen descriptor, after 6 bytes of signature and 4 of
    // size. Its top bit announces the global table, so it has to be cleared together with removing
    // the 4 entries of 3 bytes at offset 13; otherwise pixel data would be read as colours.
    noPalette[10] &= 0x7F;
    noPalette.erase(noPalette.begin() + 13, noPalette.begin() + 13 + 3 * 4);
    const Bytes good = makeGif(gifSpec(true, true));
    const struct {
        const char* what;
        Bytes file;
        Image::Code code;
    } cases[] = {
        {"no palette", noPalette, Image::BadData},
        {"cut in the pixels", Bytes(good.begin(), good.end() - 12), Image::BadData},
        {"cut after the signature", Bytes(good.begin(), good.begin() + 8), Image::BadData},
        {"a PNG", makeRgbPng(2, 2, gradient), Image::UnknownFormat},
    };
    // BadData shows that the plug-in claimed the file and then failed on it, while UnknownFormat
    // shows that none claimed it. Even 8 bytes, the signature and the screen width, are enough to
    // be claimed.
    for (const auto& c : cases) {
        Image image;
        EXPECT_EQ(loadError(image, Image::kFormatPlugin, c.file), c.code) << c.what;
        EXPECT_FALSE(image.hasImage()) << c.what;
    }
}

TEST_F(PluginTest, WithoutPluginsNothingIsReadable)
{
    Image image;
    EXPECT_EQ(load(image, makeGif(gifSpec(false, false))), Image::UnknownFormat);
    // Neither name ends in .spi, so these working plug-ins must not even be loaded and asked,
    // which the empty log confirms.
    install("a-ok8.spi.bak");
    install("ok8.so");
    EXPECT_EQ(load(image), Image::UnknownFormat);
    EXPECT_TRUE(calls().empty());
}

TEST_F(PluginTest, UnusablePluginsAreSkippedAndTheNextIsTried)
{
    writeFile(m_plugins.file("1-junk.SPI"), std::string("not a library"));
    std::filesystem::create_directory(m_plugins.file("2-directory.spi"));
    install("3-othertag.SPI");
    install("4-partial.Spi", "test_plugin_without_get_picture.so");
    install("5-refuse.spi");
    install("6-ok8.SPI");
    install("7-fail.spi");

    Image image;
    ASSERT_EQ(load(image), std::nullopt);
    // The junk file and the directory leave no line. The wrong tag and the absent GetPicture each
    // end a plug-in's turn after GetPluginInfo, "refuse" gets as far as IsSupported, and "7-fail"
    // is never reached because ok8 has delivered the picture.
    const std::vector<std::string> expected = {
        "othertag GetPluginInfo 0 8",   "partial GetPluginInfo 0 8", "refuse GetPluginInfo 0 8",
        "refuse IsSupported null 1948", "ok8 GetPluginInfo 0 8",     "ok8 IsSupported null 1948",
        "ok8 GetPicture 100 1 null 0",
    };
    EXPECT_EQ(calls(), expected);
}

TEST_F(PluginTest, OnlySkippedPluginsGiveUnknownFormat)
{
    install("a-othertag.spi");
    install("b-partial.spi", "test_plugin_without_get_picture.so");
    install("c-refuse.spi");
    Image image;
    EXPECT_EQ(load(image), Image::UnknownFormat);
    EXPECT_FALSE(image.hasImage());
}

TEST_F(PluginTest, NamesAreTriedInOrderWhateverTheirCase)
{
    // Installed in reverse, so creation order cannot produce the expected result; had ok24 been
    // picked, the bit count would be 24.
    install("b-ok24.SPI");
    install("A-ok8.spi");
    Image image;
    ASSERT_EQ(load(image), std::nullopt);
    EXPECT_EQ(image.bitCount(), 8);
}

// The data goes to the plug-in as a memory image of its real length, zero-filled to 2048 bytes for the
// probe; an 8-bit result with biClrUsed 0 gets 256 palette entries, and the rows are copied as they come.
TEST_F(PluginTest, AnEightBitResultIsCopiedWithAFullPalette)
{
    install("ok8.spi");
    Image image;
    BytesReader reader(testData());
    // The reader is moved off the start on purpose: the plug-in must still receive all 100 bytes
    // beginning with "TEST", not the 40 that remain.
    reader.Seek(60);
    image.Load(Image::kFormatPlugin, reader);
    EXPECT_EQ(calls().back(), "ok8 GetPicture 100 1 null 0");

    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    EXPECT_EQ(image.bitCount(), 8);
    EXPECT_EQ(image.header().clrUsed(), 256u);
    ASSERT_EQ(image.header().paletteEntries(), 256u);
    for (int i : {0, 1, 128, 255}) {
        const std::uint8_t* entry = image.header().palette() + 4 * i;
        EXPECT_EQ(entry[0], i);
        EXPECT_EQ(entry[1], 255 - i);
        EXPECT_EQ(entry[2], 7);
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(image.row(y)[x], 10 * y + x);
        }
    }
}

TEST_F(PluginTest, ATwentyFourBitResultIsCopied)
{
    install("ok24.spi");
    Image image;
    ASSERT_EQ(load(image), std::nullopt);
    EXPECT_EQ(image.bitCount(), 24);
    EXPECT_EQ(image.header().paletteEntries(), 0u);
    // Rows are 8 bytes apart for 2 pixels of 3 bytes, so byte 5 is the last one of row 1 that
    // belongs to a pixel, and its value is 10 * 1 + 5.
    EXPECT_EQ(image.row(1)[5], 15);
}

// Each failure after a plug-in accepted the data ends the search; the plug-ins behind it are never tried.
TEST_F(PluginTest, FailuresOfAnAcceptingPluginEndTheSearch)
{
    // "fail" returns an error after handing over an info block, "topdown" reports height -2, and
    // "shortbits" supplies 7 bytes where two rows of 4 need 8.
    const struct {
        const char* behaviour;
        Image::Code code;
    } cases[] = {
        {"fail", Image::BadData},
        {"bits32", Image::Unsupported},
        {"topdown", Image::Unsupported},
        {"shortbits", Image::BadData},
    };
    for (const auto& c : cases) {
        TempDir plugins;
        ImagePlugins::setDirectory(plugins.path());
        std::filesystem::copy_file(programDirectory() + "/test_plugin.so",
                                   plugins.file(std::string("1-") + c.behaviour + ".spi"));
        std::filesystem::copy_file(programDirectory() + "/test_plugin.so", plugins.file("2-ok8.spi"));
        Image image;
        EXPECT_EQ(load(image), c.code) << c.behaviour;
        EXPECT_FALSE(image.hasImage()) << c.behaviour;
        // The log keeps growing from case to case, so each pass also checks the lines of the
        // earlier ones. rfind with position 0 matches only at the start of a line, where the
        // plug-in's behaviour stands.
        for (const std::string& line : calls()) {
            EXPECT_NE(line.rfind("ok8", 0), 0u) << c.behaviour << ": " << line;
        }
    }
}

TEST_F(PluginTest, DataTooLargeToHoldGivesOutOfMemory)
{
    install("ok8.spi");
    BytesReader reader(testData());
    reader.claimLength(0xFFFFFFFF);
    Image image;
    try {
        image.Load(Image::kFormatPlugin, reader);
        FAIL() << "loaded";
    } catch (const Image::Error& error) {
        EXPECT_EQ(error.kind(), Image::OutOfMemory);
    }
    // The tag is asked for before the data is taken, so this one line is expected; an IsSupported
    // line would mean that a probe was made despite the failure.
    EXPECT_EQ(calls(), std::vector<std::string>{"ok8 GetPluginInfo 0 8"});
}

TEST_F(PluginTest, AStreamFailureWhileTakingTheDataGivesLoadFailed)
{
    install("a-ok8.spi");
    install("b-ok8.spi");
    BytesReader reader(testData());
    reader.failRead(1);
    Image image;
    try {
        image.Load(Image::kFormatPlugin, reader);
        FAIL() << "loaded";
    } catch (const Image::Error& error) {
        EXPECT_EQ(error.kind(), Image::LoadFailed);
    }
    // Both copies log as "ok8", so a single line proves that the second was not asked: a failing
    // stream ends the search instead of counting against one plug-in.
    EXPECT_EQ(calls(), std::vector<std::string>{"ok8 GetPluginInfo 0 8"});
}
