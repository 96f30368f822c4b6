#include "platform/qt/MessageBoxPresenter.h"

#include "platform/qt/MessageBox.h"

namespace sumire {

namespace {

MessageBox::Icon boxIcon(MessagePresenter::Icon icon)
{
    switch (icon) {
    case MessagePresenter::Icon::Information:
        return QMessageBox::Information;
    case MessagePresenter::Icon::Warning:
        return QMessageBox::Warning;
    case MessagePresenter::Icon::Error:
        return QMessageBox::Critical;
    case MessagePresenter::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBoxPresenter::MessageBoxPresenter() : m_previous(MessagePresenter::install(this)) {}

MessageBoxPresenter::~MessageBoxPresenter()
{
    MessagePresenter::install(m_previous);
}

void MessageBoxPresenter::show(const char* text, const char* caption, Icon icon) noexcept
{
    // The core's texts are the program's own, written in UTF-8 in the source.
    try {
        MessageBox::show(nullptr, QString::fromUtf8(text), boxIcon(icon), QMessageBox::Ok, QMessageBox::Ok,
                         QString::fromUtf8(caption));
    } catch (...) {
        // The core calls this from paths that must not raise; a box that cannot be shown is dropped.
    }
}

} // namespace sumire
