/*
 * Turns a notice's kind into a message box icon and shows its text, taken as UTF-8, over the
 * stored owner.
 */
#include "platform/qt/NoticeBox.h"

#include "platform/qt/MessageBox.h"

namespace sumire {

namespace {

MessageBox::Icon iconOf(Notice::Kind kind)
{
    switch (kind) {
    case Notice::Kind::Information:
        return QMessageBox::Information;
    case Notice::Kind::Caution:
    case Notice::Kind::Warning:
        return QMessageBox::Warning;
    case Notice::Kind::Failure:
        return QMessageBox::Critical;
    }
    // Reached only when the kind holds a value no case names.
    return QMessageBox::NoIcon;
}

} // namespace

void NoticeBox::tell(const Notice& notice)
{
    MessageBox::show(m_owner, QString::fromStdString(notice.text), iconOf(notice.kind));
}

} // namespace sumire
