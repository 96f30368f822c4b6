#pragma once

#include "storage/NoticeSink.h"

#include <vector>

namespace sumire {

// Keeps the notices told, in order, for whoever tells them together afterwards: one message that ends a piece of
// work, or a test.
class NoticeLog : public NoticeSink {
public:
    void tell(const Notice& notice) override;

    const std::vector<Notice>& notices() const { return m_notices; }
    // The notices kept, which the log then forgets.
    std::vector<Notice> take();

private:
    std::vector<Notice> m_notices;
};

} // namespace sumire
