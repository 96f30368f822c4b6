#pragma once

#include "storage/NoticeSink.h"

namespace sumire {

// Shows each notice of the core as it is told, one message box each, without an owner window, as the core's own
// words rather than a window's.
class NoticeBox : public NoticeSink {
public:
    void tell(const Notice& notice) override;
};

} // namespace sumire
