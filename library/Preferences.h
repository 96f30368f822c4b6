#pragma once

#include "book/QuizDirection.h"
#include "library/ProgramFolder.h"
#include "speech/Speaker.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sumire {

// The program's own choices that SUMIRE.DAT, whose format is fixed, has no room for: a text file beside it of
// "key=value" lines. Loaded at start-up and saved whenever a choice changes: the quiz direction and review, where
// the windows stood, the folder each file dialog was last in, and the book last quizzed.
class Preferences {
public:
    static constexpr const char* kFileName = ProgramFolder::kPreferencesFile;

    // A window's place on the desktop, its frame left out.
    struct Place {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Place&) const = default;
    };

    // The preferences kept in the file at `path`, which nothing reads before load().
    explicit Preferences(std::string path);

    // Keys it does not know, values it cannot take, and a file it cannot read leave the defaults; never raises.
    void load() noexcept;
    // Replaces the file whole or leaves it as it was; returns false when it could not be written.
    bool save() const noexcept;

    // The retention that reviews aim for, in per cent, and the new questions a day under review.
    static constexpr int kLeastRetention = 70;
    static constexpr int kMostRetention = 97;
    static constexpr int kDefaultRetention = 90;
    static constexpr int kMostNewPerDay = 9999;
    static constexpr int kDefaultNewPerDay = 20;

    QuizDirection direction() const { return m_direction; }
    void setDirection(QuizDirection direction) { m_direction = direction; }
    int retention() const { return m_retention; }
    // Held within kLeastRetention to kMostRetention.
    void setRetention(int percent);
    int newPerDay() const { return m_newPerDay; }
    // Held within 0 to kMostNewPerDay.
    void setNewPerDay(int count);

    // Whether the quiz reads out the text of a side that has no recording, and at what pace (Speaker's speeds).
    bool speaks() const { return m_speaks; }
    void setSpeaks(bool speaks) { m_speaks = speaks; }
    int speechSpeed() const { return m_speechSpeed; }
    // Held within Speaker::kSlowest to Speaker::kFastest.
    void setSpeechSpeed(int percent);

    // Where the window named `window` (one word: "main", "editor") last stood; nothing before it was kept.
    std::optional<Place> place(std::string_view window) const;
    // An empty place is not kept.
    void setPlace(std::string_view window, const Place& place);

    // The folder the file dialog titled `dialog` was last in; empty before it was kept.
    std::string folder(std::string_view dialog) const;
    // A folder whose name holds a line break is not kept: the file has one line per key.
    void setFolder(std::string_view dialog, const std::string& folder);

    // The book last quizzed, as a path below the data directory; empty before one was.
    std::string lastBook() const;
    void setLastBook(const std::string& path);
    // Keeps `path` as the last book and saves, as a quiz that starts does; the book already kept leaves the
    // file as it is, so that choosing the preselected book again writes nothing on the way to its first
    // question. Returns what save returns, or true when there was nothing to write.
    bool saveLastBook(const std::string& path) noexcept;

private:
    void take(const std::string& key, const std::string& value);
    std::string value(const std::string& key) const;
    void setValue(const std::string& key, const std::string& value);

    std::string m_path;
    QuizDirection m_direction = QuizDirection::Forward;
    int m_retention = kDefaultRetention;
    int m_newPerDay = kDefaultNewPerDay;
    bool m_speaks = true;
    int m_speechSpeed = Speaker::kNormalSpeed;
    // Every other key as kept in the file, in its order.
    std::map<std::string, std::string> m_values;
};

} // namespace sumire
