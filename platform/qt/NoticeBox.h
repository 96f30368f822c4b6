#pragma once

#include "storage/NoticeSink.h"

class QWidget;

namespace sumire {

// Shows each notice of the core as it is told, one message box each: without an owner window, as the core's own
// words rather than a window's, unless a window asks to own them.
class NoticeBox : public NoticeSink {
public:
    explicit NoticeBox(QWidget* owner = nullptr) : m_owner(owner) {}

    void tell(const Notice& notice) override;

private:
    QWidget* m_owner;
};

} // namespace sumire
