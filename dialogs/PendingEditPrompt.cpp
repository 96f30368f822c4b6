/*
 * Asks about an unsaved edit and maps the message box's answer to Save, Discard or Stay. A savable
 * edit gets Yes, No and Cancel; one that is pending but not savable gets OK and Cancel, so Save is
 * never returned for it.
 */
#include "dialogs/PendingEditPrompt.h"

#include "platform/qt/MessageBox.h"

namespace sumire {

PendingEditPrompt::Choice PendingEditPrompt::ask(QWidget* parent, EditSession::Pending pending)
{
    if (pending == EditSession::Pending::Nothing) {
        return Choice::Discard;
    }
    if (pending == EditSession::Pending::Savable) {
        const auto answer = MessageBox::show(
            parent, QStringLiteral("編集中のデータが保存されていません。\n保存しますか?"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        // Whatever is neither Yes nor No keeps the edit.
        return answer == QMessageBox::Yes ? Choice::Save : answer == QMessageBox::No ? Choice::Discard : Choice::Stay;
    }
    return MessageBox::show(parent, QStringLiteral("編集中のデータを破棄します。"), QMessageBox::Question,
                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok
               ? Choice::Discard
               : Choice::Stay;
}

} // namespace sumire
