/*
 * Parses a CSV text line by line into answers for one book. Each line is split into views of the
 * text, checked field by field by take(), and joined with the digest of the question it names. A
 * failed row does not end the reading, so that one pass reports all bad rows, but the result then
 * carries no answers.
 */
#include "learning/AnswerHistory.h"

#include "learning/LocalDay.h"
#include "learning/RecordMatcher.h"

#include <charconv>
#include <optional>

namespace sumire {

namespace {

// A field as a spreadsheet may save it: in double quotes, or bare.
std::string_view unquoted(std::string_view field)
{
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        return field.substr(1, field.size() - 2);
    }
    return field;
}

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Every comma splits, even one inside quotes. Empty fields count too: a comma at the end of a
    // full row makes a fifth field, and take() refuses the row.
    for (std::size_t comma; (comma = line.find(',', start)) != std::string_view::npos; start = comma + 1) {
        fields.push_back(unquoted(line.substr(start, comma - start)));
    }
    fields.push_back(unquoted(line.substr(start)));
    return fields;
}

std::optional<std::int32_t> numberOf(std::string_view text)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be the number: "12x" stops short of the end, and a value too large for
    // 32 bits sets the error. The sign is tested apart, as "-0" would otherwise pass as 0.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-') {
        return std::nullopt;
    }
    return value;
}

// The reason a row cannot be taken, or nothing, with the answer filled in.
std::optional<std::string> take(std::string_view line, std::int32_t count, RecordedAnswer& answer)
{
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.size() != 4) {
        return "列が4つ (time,number,direction,right) ではありません";
    }
    const LocalTimeReading time = readLocalTime(fields[0]);
    // A local time can name no moment or two of them when the clocks change; both are refused
    // rather than guessed at.
    switch (time.kind) {
    case LocalTimeReading::Malformed:
        return "日時「" + std::string(fields[0]) + "」が YYYY-MM-DD HH:MM:SS として読めません";
    case LocalTimeReading::Skipped:
        return "日時「" + std::string(fields[0]) + "」は夏時間の切り替えで飛ばされる時刻です";
    case LocalTimeReading::Twice:
        return "日時「" + std::string(fields[0]) + "」は夏時間の切り替えで2度ある時刻で、どちらか決められません";
    case LocalTimeReading::Valid:
        break;
    }
    const std::optional<std::int32_t> number = numberOf(fields[1]);
    if (!number || *number < 1 || *number > count) {
        return "問題番号「" + std::string(fields[1]) + "」はこの問題集にありません (1～" + std::to_string(count) + ")";
    }
    if (fields[2] != "forward" && fields[2] != "reverse") {
        return "出題方向「" + std::string(fields[2]) + "」は forward か reverse ではありません";
    }
    if (fields[3] != "0" && fields[3] != "1") {
        return "結果「" + std::string(fields[3]) + "」は 1 (正解) か 0 (不正解) ではありません";
    }
    // The answer is filled in only once every field has passed.
    answer.time = time.time;
    answer.day = localDay(time.time);
    // Numbers in the file count from 1, indexes from 0: number 1 is index 0.
    answer.index = *number - 1;
    answer.direction = fields[2] == "reverse" ? QuizDirection::Reverse : QuizDirection::Forward;
    answer.right = fields[3] == "1";
    return std::nullopt;
}

} // namespace

AnswerHistory::Reading AnswerHistory::read(std::string_view text, const std::string& key, RecordMatcher& matcher)
{
    Reading reading;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before anything is skipped, so the number in a BadRow is the line an editor
        // shows, blank lines included.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // The byte order mark goes before the header is compared, or the first line would not
        // match.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        if (line.empty() || (number == 1 && line == kHeader)) {
            continue;
        }
        RecordedAnswer answer;
        answer.book = key;
        if (const std::optional<std::string> reason = take(line, matcher.count(), answer)) {
            reading.bad.push_back({number, *reason});
            continue;
        }
        // After the first bad row the answers will be dropped anyway, so no more digests are
        // worked out; the rows are still checked.
        if (reading.bad.empty()) {
            answer.digest = matcher.digestAt(answer.index);
            reading.answers.push_back(std::move(answer));
        }
    }
    if (!reading.bad.empty()) {
        reading.answers.clear();
    }
    return reading;
}

} // namespace sumire
