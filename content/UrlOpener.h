#pragma once

#include <optional>
#include <string>

namespace sumire {

// The desktop's "open this URL" service. The program installs one opener for the whole process; tests
// install their own. Books may come from anyone, so only web addresses ever reach the desktop: `open`
// makes that check itself, and an opener only ever sees an http or https URL.
class UrlOpener {
public:
    enum class Result {
        Opened,
        NotWebUrl, // refused: a scheme other than http or https
        Failed,    // the desktop could not open it, or no opener is installed
    };

    virtual ~UrlOpener() = default;

    Result open(const std::string& url);

    // `url` as handed to the desktop: unchanged with an http or https scheme (in any letter case), with
    // "http://" in front when it has no scheme, and nothing for any other scheme.
    static std::optional<std::string> webUrl(const std::string& url);

    // The process-wide opener; null restores the default, which opens nothing. The caller keeps ownership.
    static void install(UrlOpener* opener);
    static UrlOpener& instance();

protected:
    // Opens an http or https URL with the desktop's default action; false when that fails.
    virtual bool openWebUrl(const std::string& url) = 0;
};

} // namespace sumire
