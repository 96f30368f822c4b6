#pragma once

#include "content/UrlOpener.h"

#include <QString>

namespace sumire {

// Opens web addresses with the desktop's default browser. Installs itself for its lifetime.
class DesktopUrlOpener : public UrlOpener {
public:
    DesktopUrlOpener();
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    // The warning for a URL (cp932 bytes) that `open` did not open.
    static QString failureMessage(Result result, const std::string& url);

protected:
    bool openWebUrl(const std::string& url) override;
};

} // namespace sumire
