#pragma once

#include "content/UrlOpener.h"

namespace sumire {

// Opens web addresses with the desktop's default browser. Installs itself for its lifetime.
class DesktopUrlOpener : public UrlOpener {
public:
    DesktopUrlOpener();
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

protected:
    bool openWebUrl(const std::string& url) override;
};

} // namespace sumire
