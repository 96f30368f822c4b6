#include "platform/qt/NoticeBox.h"

#include "platform/qt/MessageBox.h"

namespace sumire {

namespace {

MessageBox::Icon iconOf(BookNotice::Kind kind)
{
    switch (kind) {
    case BookNotice::Kind::Information:
        return QMessageBox::Information;
    case BookNotice::Kind::Caution:
    case BookNotice::Kind::Warning:
        return QMessageBox::Warning;
    case BookNotice::Kind::Failure:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void NoticeBox::show(const std::vector<BookNotice>& notices)
{
    for (const BookNotice& notice : notices) {
        MessageBox::show(nullptr, QString::fromStdString(notice.text), iconOf(notice.kind));
    }
}

} // namespace sumire
