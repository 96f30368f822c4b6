#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sumire {

// A text cut into the runs that one voice each speaks: Latin script by the English voice, kana and kanji
// by the Japanese one. Spaces, digits and signs go with the run they stand in (digits before any letter
// with the run that follows), so that "3匹" is read in Japanese and "Apollo 11" in English; a text of
// nothing else has no runs. Full-width Latin letters and digits count as their ASCII forms.
class ScriptRuns {
public:
    enum class Script { Latin, Japanese };
    struct Run {
        Script script;
        std::string text; // UTF-8
        bool operator==(const Run&) const = default;
    };

    static std::vector<Run> split(std::string_view utf8);
};

} // namespace sumire
