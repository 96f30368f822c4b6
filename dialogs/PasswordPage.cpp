#include "dialogs/PasswordPage.h"

#include "dialogs/ByteLimit.h"
#include "library/Settings.h"
#include "platform/qt/Cp932Text.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/MessageBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <array>
#include <utility>

namespace sumire {

namespace {

// Counted in cp932 bytes and not in characters: a kanji takes two bytes there, so 125 of them fill
// a box.
constexpr qsizetype kPasswordBytes = 250;

} // namespace

PasswordPage::PasswordPage(Settings& settings, QWidget* parent)
    : QWidget(parent),
      m_settings(settings),
      m_current(new QLineEdit(this)),
      m_next(new QLineEdit(this)),
      m_confirmation(new QLineEdit(this))
{
    setObjectName(QString::number(PageId));
    const DialogUnits units(font());
    auto* grid = new QGridLayout(this);
    const std::array<std::pair<QLineEdit*, QString>, 3> rows{
        std::pair{m_current, QStringLiteral("現在のパスワード")}, std::pair{m_next, QStringLiteral("新しいパスワード")},
        std::pair{m_confirmation, QStringLiteral("確認用パスワード")}};
    int row = 0;
    for (const auto& [entry, text] : rows) {
        entry->setObjectName(QString::number(FirstEntryId + row));
        entry->setEchoMode(QLineEdit::Password);
        entry->setValidator(new ByteLimit(kPasswordBytes, ByteLimit::cp932Bytes, entry));
        entry->setMinimumWidth(units.x(139));
        grid->addWidget(new QLabel(text, this), row, 0);
        grid->addWidget(entry, row, 1);
        ++row;
    }
    grid->setRowStretch(row, 1);
    setFocusProxy(m_current);
}

void PasswordPage::showEvent(QShowEvent* event)
{
    // Stays set when the page is hidden again, so apply() still handles entries on a page the user
    // has left.
    m_shown = true;
    QWidget::showEvent(event);
}

bool PasswordPage::apply()
{
    if (!m_shown) {
        return true;
    }
    std::array<std::string, 3> typed;
    const std::array<QLineEdit*, 3> entries{m_current, m_next, m_confirmation};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        try {
            typed[i] = Cp932Text::encode(entries[i]->text());
        } catch (const Cp932::Unencodable& fault) {
            MessageBox::warning(this, Cp932Text::unencodableMessage(fault));
            entries[i]->setFocus();
            return false;
        }
    }
    const PasswordChange result = m_settings.changePassword(typed[0], typed[1], typed[2]);
    if (const char* message = Settings::message(result)) {
        MessageBox::show(this, QString::fromUtf8(message),
                         result == PasswordChange::Changed ? QMessageBox::Information : QMessageBox::Warning);
    }
    switch (result) {
    case PasswordChange::WrongPassword:
        m_current->setFocus();
        return false;
    case PasswordChange::Mismatch:
        m_confirmation->setFocus();
        return false;
    case PasswordChange::NothingToDo:
    case PasswordChange::Changed:
        break;
    }
    return true;
}

} // namespace sumire
