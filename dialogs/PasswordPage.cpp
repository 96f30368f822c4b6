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
    m_shown = true;
    QWidget::showEvent(event);
}

void PasswordPage::apply()
{
    if (!m_shown) {
        return;
    }
    std::string current;
    std::string next;
    std::string confirmation;
    try {
        current = Cp932Text::encode(m_current->text());
        next = Cp932Text::encode(m_next->text());
        confirmation = Cp932Text::encode(m_confirmation->text());
    } catch (const Cp932::Unencodable& fault) {
        MessageBox::warning(this, Cp932Text::unencodableMessage(fault));
        return;
    }
    const PasswordChange result = m_settings.changePassword(current, next, confirmation);
    if (const char* message = Settings::message(result)) {
        MessageBox::show(this, QString::fromUtf8(message),
                         result == PasswordChange::Changed ? QMessageBox::Information : QMessageBox::Warning);
    }
}

} // namespace sumire
