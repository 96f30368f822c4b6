#include "dialogs/PasswordDialog.h"

#include "library/Settings.h"
#include "platform/qt/Cp932Text.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/ScreenFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sumire {

PasswordDialog::PasswordDialog(const Settings& settings, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_entry(new QLineEdit(this))
{
    setObjectName(QString::number(DialogId));
    setWindowTitle(QStringLiteral("パスワード入力"));
    setFont(JapaneseFonts::pointFont(9));
    const DialogUnits units(font());

    m_entry->setObjectName(QString::number(PasswordId));
    m_entry->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("OK(&O)"), this);
    ok->setObjectName(QString::number(OkId));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cancel->setObjectName(QString::number(CancelId));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("パスワードを入力して下さい。"), this));
    layout->addWidget(m_entry);
    layout->addLayout(buttons);
    ScreenFit::resize(this, units.size(123, 65).expandedTo(sizeHint()));

    connect(ok, &QPushButton::clicked, this, &PasswordDialog::check);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PasswordDialog::check()
{
    try {
        if (m_settings.checkPassword(Cp932Text::encode(m_entry->text()))) {
            accept();
            return;
        }
        MessageBox::warning(this, QStringLiteral("パスワードが違います。"));
    } catch (const Cp932::Unencodable& fault) {
        // The password is stored in cp932, so such an entry cannot be it.
        MessageBox::warning(this, Cp932Text::unencodableMessage(fault));
    }
    // Reached both after a wrong password and after an entry that cannot be encoded, since only a
    // match returns earlier. The box is emptied because masked text cannot be read and corrected.
    m_entry->clear();
    m_entry->setFocus();
}

} // namespace sumire
