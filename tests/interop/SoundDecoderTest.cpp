#include "interop/SoundDecoder.h"
#include "interop/AnkiImport.h"

#include "book/EditBook.h"
#include "support/AnkiDeck.h"
#include "support/QuietListener.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace sumire {
namespace {

using test::AnkiDeck;
using test::TempDir;

// A 440 Hz tone, mono, half a second at 48 kHz unless told otherwise, written by libsndfile in `format`.
std::string toneIn(int format, const std::string& path, int rate = 48000, double seconds = 0.5)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    std::vector<short> samples(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<short>(8000 * std::sin(static_cast<double>(i) * 2 * M_PI * 440 / rate));
    }
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return test::readText(path);
}

struct Format {
    const char* name;
    int format;
};

const Format kFormats[] = {
    {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},          {"a.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"a.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},          {"a.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
    {"a.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

TEST(SoundDecoderTest, EachFormatBecomesA16BitWaveAndALargeOneIsLeftOut)
{
    TempDir dir;
    for (const Format& format : kFormats) {
        const std::string bytes = toneIn(format.format, dir.file(format.name));
        SoundDecoder::Outcome outcome = SoundDecoder::Outcome::NotSound;
        const std::unique_ptr<Sound> sound = SoundDecoder::decode(bytes, outcome);
        ASSERT_NE(sound, nullptr) << format.name;
        EXPECT_EQ(outcome, SoundDecoder::Outcome::Decoded);
        // Half a second of 16-bit mono at 48 kHz, give or take a codec's padding.
        EXPECT_NEAR(static_cast<double>(sound->size()), 48000.0, 6000.0) << format.name;
        EXPECT_EQ(SoundDecoder::decode(bytes, outcome, 20000), nullptr) << format.name;
        EXPECT_EQ(outcome, SoundDecoder::Outcome::TooLarge);
    }
    SoundDecoder::Outcome outcome = SoundDecoder::Outcome::Decoded;
    EXPECT_EQ(SoundDecoder::decode("not a sound at all", outcome), nullptr);
    EXPECT_EQ(outcome, SoundDecoder::Outcome::NotSound);
}

// The FLAC with the count of samples in its STREAMINFO cleared, as an encoder writing to a pipe leaves it.
std::string withoutLength(std::string flac)
{
    // "fLaC", the block header, 10 bytes of block and frame sizes, then 28 bits of rate, channels and bits per
    // sample before the 36 bits of the count.
    flac[21] = static_cast<char>(flac[21] & 0xF0);
    for (std::size_t at = 22; at < 26; ++at) {
        flac[at] = 0;
    }
    return flac;
}

std::uint32_t le32(const std::uint8_t* at)
{
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

TEST(SoundDecoderTest, ASoundThatTellsItsLengthWrongIsDecodedToWhatItHolds)
{
    TempDir dir;
    const std::string mp3 = toneIn(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, dir.file("a.mp3"), 22050, 3);
    const std::string flac = toneIn(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, dir.file("a.flac"), 22050, 10);
    SoundDecoder::Outcome outcome = SoundDecoder::Outcome::NotSound;
    const std::unique_ptr<Sound> whole = SoundDecoder::decode(flac, outcome);
    ASSERT_NE(whole, nullptr);

    // Its length unknown, ten seconds outgrow the first room; the WAV is the same as when the length is told.
    const std::unique_ptr<Sound> unknown = SoundDecoder::decode(withoutLength(flac), outcome);
    ASSERT_NE(unknown, nullptr);
    ASSERT_EQ(unknown->size(), whole->size());
    EXPECT_TRUE(std::equal(whole->buffer(), whole->buffer() + whole->size(), unknown->buffer()));
    EXPECT_EQ(SoundDecoder::decode(withoutLength(flac), outcome, whole->size() - 1), nullptr);
    EXPECT_EQ(outcome, SoundDecoder::Outcome::TooLarge);

    // An MP3 cut short in the middle of a frame still claims its whole length in its header: the WAV holds what was
    // there, and its header says so.
    const std::unique_ptr<Sound> half = SoundDecoder::decode(std::string_view(mp3).substr(0, mp3.size() / 2), outcome);
    ASSERT_NE(half, nullptr);
    EXPECT_LT(half->size(), 2 * 22050 * 2) << "two of the three seconds";
    EXPECT_EQ(le32(half->buffer() + 4), half->size() - 8);
    EXPECT_EQ(le32(half->buffer() + 40), half->size() - 44);

    for (const std::string_view cut : {std::string_view(), std::string_view(mp3).substr(0, 4)}) {
        EXPECT_EQ(SoundDecoder::decode(cut, outcome), nullptr) << cut.size();
        EXPECT_EQ(outcome, SoundDecoder::Outcome::NotSound);
    }
}

// An Ogg Vorbis file as libsndfile writes it: the identification header alone on the first page, the comment and
// the codebooks on the second, then the pages of sound.
struct VorbisFile {
    int serial = 0;
    std::string id;
    std::string comment;
    std::string setup;
    std::string headerPages;
    std::string soundPages;
};

VorbisFile vorbisParts(const std::string& file)
{
    VorbisFile parts;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream{};
    ogg_page page;
    for (int number = 0; ogg_sync_pageout(&sync, &page) == 1; ++number) {
        std::string& into = number < 2 ? parts.headerPages : parts.soundPages;
        into.append(reinterpret_cast<char*>(page.header), static_cast<std::size_t>(page.header_len));
        into.append(reinterpret_cast<char*>(page.body), static_cast<std::size_t>(page.body_len));
        if (number == 0) {
            parts.serial = ogg_page_serialno(&page);
            ogg_stream_init(&stream, parts.serial);
        }
        if (number < 2) {
            ogg_stream_pagein(&stream, &page);
            ogg_packet packet;
            while (ogg_stream_packetout(&stream, &packet) == 1) {
                std::string& header = parts.id.empty() ? parts.id : parts.comment.empty() ? parts.comment : parts.setup;
                header.assign(reinterpret_cast<char*>(packet.packet), static_cast<std::size_t>(packet.bytes));
            }
        }
    }
    ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    EXPECT_FALSE(parts.setup.empty()) << "three headers on the first two pages";
    return parts;
}

// Ogg pages of the stream `serial`, numbered from `number`, each holding whole the packets given for it; the first
// opens the stream when `number` is 0. Laid out by hand, as libogg would put no more than one packet on a first page.
std::string oggPages(int serial, const std::vector<std::vector<std::string>>& pages, std::uint32_t number = 0)
{
    std::string file;
    for (const std::vector<std::string>& packets : pages) {
        std::string lacing;
        std::string body;
        for (const std::string& packet : packets) {
            lacing.append(packet.size() / 255, '\xFF');
            lacing.push_back(static_cast<char>(packet.size() % 255));
            body += packet;
        }
        std::string header("OggS\0", 5);
        header.push_back(number == 0 ? 2 : 0);
        header.append(8, '\0');
        for (const std::uint32_t field : {static_cast<std::uint32_t>(serial), number++, 0u}) {
            for (int shift = 0; shift < 32; shift += 8) {
                header.push_back(static_cast<char>(field >> shift));
            }
        }
        header.push_back(static_cast<char>(lacing.size()));
        header += lacing;
        ogg_page page{reinterpret_cast<unsigned char*>(header.data()), static_cast<long>(header.size()),
                      reinterpret_cast<unsigned char*>(body.data()), static_cast<long>(body.size())};
        ogg_page_checksum_set(&page);
        file += header + body;
    }
    return file;
}

std::string firstHalf(const std::string& bytes)
{
    return bytes.substr(0, bytes.size() / 2);
}

// libsndfile 1.2.0 keeps some 6 KB for each Ogg Vorbis file it fails to open once it has taken it for Vorbis, which
// the leak check of the sanitizer build reports; each of these is refused before it gets there.
TEST(SoundDecoderTest, AnOggVorbisFileIsDecodedOnlyWhenItsHeadersParse)
{
    TempDir dir;
    const std::string whole = toneIn(SF_FORMAT_OGG | SF_FORMAT_VORBIS, dir.file("a.ogg"));
    const std::string opus = toneIn(SF_FORMAT_OGG | SF_FORMAT_OPUS, dir.file("a.opus"));
    const std::string mp3 = toneIn(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, dir.file("a.mp3"));
    const VorbisFile v = vorbisParts(whole);
    const std::size_t firstPage = whole.find("OggS", 4);
    const auto rebuilt = [&](const std::vector<std::vector<std::string>>& pages) {
        return oggPages(v.serial, pages) + v.soundPages;
    };
    const std::string id3 = std::string("ID3\x04\0\0\0\0\0\x05", 10) + "pad..";
    using enum SoundDecoder::Outcome;
    const struct {
        const char* name;
        std::string bytes;
        SoundDecoder::Outcome outcome;
    } cases[] = {
        {"as written", whole, Decoded},
        {"headers laid out anew", rebuilt({{v.id}, {v.comment, v.setup}}), Decoded},
        {"an MP3 behind a tag", id3 + mp3, Decoded},
        {"cut, with a tag in front", id3 + whole.substr(0, firstPage), NotSound},
        {"cut in the first page", whole.substr(0, firstPage - 10), NotSound},
        {"cut after the first page", whole.substr(0, firstPage), NotSound},
        {"cut in the second header", whole.substr(0, v.headerPages.size() - v.setup.size() - v.comment.size() / 2),
         NotSound},
        {"cut in the third header", whole.substr(0, v.headerPages.size() - 10), NotSound},
        {"the first header short", rebuilt({{firstHalf(v.id)}, {v.comment, v.setup}}), NotSound},
        {"the second header short", rebuilt({{v.id}, {firstHalf(v.comment), v.setup}}), NotSound},
        {"the third header short", rebuilt({{v.id}, {v.comment, firstHalf(v.setup)}}), NotSound},
        {"two headers on the first page", rebuilt({{v.id, v.comment}, {v.setup}}), NotSound},
        {"a page missing", oggPages(v.serial, {{v.id}}) + oggPages(v.serial, {{v.comment, v.setup}}, 2), NotSound},
        {"headers of another stream after",
         oggPages(v.serial, {{v.id}}) + oggPages(v.serial + 1, {{v.comment}, {v.setup}}), NotSound},
        {"a stream not of Vorbis", oggPages(1, {{std::string("\x80theora") + v.id}, {v.comment}}), NotSound},
        {"Opus cut in its second page", opus.substr(0, opus.find("OggS", 4) + 20), NotSound},
    };
    for (const auto& c : cases) {
        SoundDecoder::Outcome outcome = c.outcome == Decoded ? NotSound : Decoded;
        const std::unique_ptr<Sound> sound = SoundDecoder::decode(c.bytes, outcome);
        EXPECT_EQ(outcome, c.outcome) << c.name;
        EXPECT_EQ(sound != nullptr, c.outcome == Decoded) << c.name;
    }
}

using Quiet = test::QuietListener;

TEST(SoundDecoderTest, TheFirstSoundOfASideIsItsSound)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("DATA"));
    const Library library(dir.file("DATA"));
    AnkiDeck deck(AnkiDeck::Layout::Latest);
    const auto basic = deck.addNoteType("Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}});
    const auto words = deck.addDeck({"Sounds"});
    deck.addNote(basic, words, {"[sound:a.ogg]", "ogg [sound:a.flac][sound:a.wav]"});
    deck.addNote(basic, words, {"broken [sound:b.mp3]", "none"});
    deck.addMedia("a.ogg", toneIn(SF_FORMAT_OGG | SF_FORMAT_VORBIS, dir.file("a.ogg")));
    deck.addMedia("a.flac", toneIn(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, dir.file("a.flac")));
    deck.addMedia("b.mp3", "ID3 but nothing after");
    deck.write(dir.file("deck.apkg"));
    Quiet quiet;

    const AnkiImport::Result result = AnkiImport(library).run(dir.file("deck.apkg"), library.dataDirectory(), quiet);

    ASSERT_EQ(result.books.size(), 1u);
    EXPECT_EQ(result.books[0].questions, 2);
    EXPECT_EQ(result.books[0].sounds, 2);
    EXPECT_EQ(AnkiImport(library).bookLine(result.books[0]), "DATA/Sounds.IDX: 2 問 (音声 2)");
    EXPECT_EQ(quiet.warnings,
              std::vector<std::string>{"音声「b.mp3」は、すみれ舎で読めない形式のため取り込んでいません。"});
    EditBook book{NoticeSink::unheard()};
    book.openForReading(result.books[0].path);
    Question first;
    book.readQuestion(0, first);
    EXPECT_EQ(first.questionSide.text, nullptr);
    ASSERT_NE(first.questionSide.sound, nullptr);
    ASSERT_NE(first.answerSide.sound, nullptr);
}

} // namespace
} // namespace sumire
