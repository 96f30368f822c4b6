#pragma once

#include "storage/MessagePresenter.h"

namespace sumire {

// Shows the core's own messages (a book that cannot write its index back while closing) in the
// program's message boxes. Installs itself for its lifetime.
class MessageBoxPresenter : public MessagePresenter {
public:
    MessageBoxPresenter();
    ~MessageBoxPresenter() override;
    MessageBoxPresenter(const MessageBoxPresenter&) = delete;
    MessageBoxPresenter& operator=(const MessageBoxPresenter&) = delete;

    void show(const char* text, const char* caption, Icon icon) noexcept override;

private:
    MessagePresenter* m_previous;
};

} // namespace sumire
