#include "import/EncodingProbe.h"

#include "content/Cp932.h"
#include "import/ImportSource.h"
#include "platform/posix/SystemLibrary.h"

#include <uchardet.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace sumire {

namespace {

using Encoding = TextDecoder::Encoding;

// The detector's calls, from uchardet loaded with the first file probed rather than at the program's start.
struct Uchardet {
    decltype(&::uchardet_new) make;
    decltype(&::uchardet_delete) free;
    decltype(&::uchardet_handle_data) handleData;
    decltype(&::uchardet_data_end) dataEnd;
    decltype(&::uchardet_get_charset) charset;
};

std::optional<Uchardet> loadUchardet()
{
    const SystemLibrary library("libuchardet.so.0");
    Uchardet calls{};
    if (library.find(calls.make, "uchardet_new") && library.find(calls.free, "uchardet_delete") &&
        library.find(calls.handleData, "uchardet_handle_data") && library.find(calls.dataEnd, "uchardet_data_end") &&
        library.find(calls.charset, "uchardet_get_charset")) {
        return calls;
    }
    return std::nullopt;
}

// Null when the library cannot be had: the detector then names no encoding.
const Uchardet* uchardet()
{
    static const std::optional<Uchardet> loaded = loadUchardet();
    return loaded ? &*loaded : nullptr;
}

struct DetectorFree {
    void operator()(uchardet_t detector) const { uchardet()->free(detector); }
};

struct Scan {
    bool ascii = true;
    bool utf16Mark = false;
    std::optional<Encoding> detected;
};

// One pass over the raw bytes: whether any is past ASCII, whether a UTF-16 mark leads, and the detector's answer.
Scan scan(ImportSource& source)
{
    const Uchardet* calls = uchardet();
    std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorFree> detector(calls != nullptr ? calls->make()
                                                                                               : nullptr);
    Scan result;
    std::string head;
    const TextDecoder::Source read = source.source();
    char chunk[64 * 1024];
    while (const std::size_t got = read(chunk, sizeof chunk)) {
        if (head.size() < 2) {
            head.append(chunk, std::min<std::size_t>(got, 2 - head.size()));
        }
        for (std::size_t i = 0; i < got && result.ascii; ++i) {
            result.ascii = static_cast<unsigned char>(chunk[i]) < 0x80;
        }
        if (detector) {
            calls->handleData(detector.get(), chunk, got);
        }
    }
    result.utf16Mark = head == "\xFF\xFE" || head == "\xFE\xFF";
    if (detector) {
        calls->dataEnd(detector.get());
        result.detected = EncodingProbe::fromDetectorName(calls->charset(detector.get()));
    }
    source.rewind()();
    return result;
}

// The file read through in `encoding`: its first lines, or the error where it stops being text in it.
struct Attempt {
    std::optional<EncodingQuestion::Reading> reading;
    // The first lines as they would be stored, in cp932.
    std::string sample;
    std::optional<TextDecoder::Error> error;
};

Attempt attempt(ImportSource& source, Encoding encoding)
{
    Attempt result;
    TextDecoder decoder(source.source(), encoding, source.rewind());
    EncodingQuestion::Reading reading{encoding, {}};
    try {
        TextDecoder::Line line;
        while (decoder.next(line)) {
            if (line.number <= EncodingProbe::kFirstLines) {
                std::string text = line.cp932;
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                    text.pop_back();
                }
                reading.firstLines += Cp932::toUtf8(text) + "\n";
                result.sample += line.cp932;
            }
        }
        result.reading = std::move(reading);
    } catch (const TextDecoder::Error& error) {
        result.error = error;
    }
    source.rewind()();
    return result;
}

// Why a file reads in no encoding: a file with a UTF-16 mark is told UTF-16's fault, a NUL byte is told as such,
// anything else as bytes that no encoding reads, at the line the furthest reading reached.
TextDecoder::Error failureOf(const TextDecoder::Error& furthest, const std::optional<TextDecoder::Error>& utf16)
{
    if (utf16) {
        return *utf16;
    }
    if (furthest.kind() == TextDecoder::HasNul) {
        return furthest;
    }
    return TextDecoder::Error(TextDecoder::NeitherUtf8NorCp932, {.line = furthest.cause.line});
}

bool holds(const std::vector<EncodingQuestion::Reading>& readings, Encoding encoding)
{
    return std::any_of(readings.begin(), readings.end(),
                       [encoding](const EncodingQuestion::Reading& reading) { return reading.encoding == encoding; });
}

// The detector's answer when it names a plausible reading. On a few lines it often names none of ours
// (WINDOWS-1252): then EUC-JP when the cp932 reading is mostly half-width katakana and rare kanji, as EUC-JP bytes
// taken for cp932 are, else the first reading.
Encoding likelyOf(const std::vector<EncodingQuestion::Reading>& readings, std::optional<Encoding> detected,
                  bool eucJpSign)
{
    if (detected && holds(readings, *detected)) {
        return *detected;
    }
    if (eucJpSign && holds(readings, Encoding::EucJp)) {
        return Encoding::EucJp;
    }
    return readings.front().encoding;
}

} // namespace

EncodingProbe::Result EncodingProbe::run(ImportSource& source)
{
    const Scan scanned = scan(source);
    Result result;
    if (scanned.ascii) {
        result.readings.push_back(attempt(source, Encoding::Utf8).reading.value_or(EncodingQuestion::Reading{}));
        return result;
    }
    std::optional<TextDecoder::Error> furthest;
    std::optional<TextDecoder::Error> utf16Fault;
    bool eucJpSign = false;
    for (const Encoding encoding : {Encoding::Utf8, Encoding::Utf16, Encoding::Cp932, Encoding::EucJp}) {
        if (encoding == Encoding::Utf16 && !scanned.utf16Mark) {
            continue;
        }
        Attempt tried = attempt(source, encoding);
        // Text in another encoding hardly ever forms valid UTF-8 sequences throughout, while UTF-8 is often valid
        // cp932 as well: a file that reads as UTF-8 is UTF-8.
        if (tried.reading && encoding == Encoding::Utf8) {
            result.readings.push_back(std::move(*tried.reading));
            return result;
        }
        if (tried.reading) {
            eucJpSign = eucJpSign || (encoding == Encoding::Cp932 && TextDecoder::looksLikeEucJp(tried.sample));
            result.readings.push_back(std::move(*tried.reading));
        } else {
            if (encoding == Encoding::Utf16) {
                utf16Fault = tried.error;
            }
            if (!furthest || tried.error->cause.line > furthest->cause.line) {
                furthest = std::move(tried.error);
            }
        }
    }
    if (result.readings.empty()) {
        throw failureOf(*furthest, utf16Fault);
    }
    result.likely = likelyOf(result.readings, scanned.detected, eucJpSign);
    return result;
}

std::optional<TextDecoder::Encoding> EncodingProbe::fromDetectorName(std::string_view name)
{
    // "UTF-16LE" and "UTF-16BE" are one reading here: the mark tells the order.
    if (name.starts_with("UTF-16")) {
        return Encoding::Utf16;
    }
    return TextDecoder::encodingFromName(name);
}

} // namespace sumire
