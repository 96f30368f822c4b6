#include "dialogs/SettingsSheet.h"

#include "dialogs/DirectionPage.h"
#include "dialogs/PasswordPage.h"
#include "dialogs/ReviewPage.h"
#include "dialogs/SoundPage.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/JapaneseFonts.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace sumire {

SettingsSheet::SettingsSheet(Settings& settings, Preferences& preferences, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("設定"));
    setFont(JapaneseFonts::pointFont(9));
    const DialogUnits units(font());

    auto* tabs = m_tabs = new QTabWidget(this);
    m_passwordPage = new PasswordPage(settings, tabs);
    m_soundPage = new SoundPage(settings, preferences, tabs);
    m_directionPage = new DirectionPage(preferences, tabs);
    tabs->addTab(m_passwordPage, QStringLiteral("パスワード"));
    tabs->addTab(m_soundPage, QStringLiteral("サウンド"));
    m_reviewPage = new ReviewPage(preferences, tabs);
    tabs->addTab(m_directionPage, QStringLiteral("出題方向"));
    tabs->addTab(m_reviewPage, QStringLiteral("復習"));
    tabs->setMinimumSize(units.size(210, 93));
    // As a property sheet does, it opens with the focus in its first page's first field, where the caret shows
    // it, rather than on the page's tab, whose focus Qt draws only once Tab has been pressed.
    m_passwordPage->setFocus();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(OkId));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(CancelId));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsSheet::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SettingsSheet::confirm()
{
    // A refused password keeps the sheet, and every page's entries, as they were, so that nothing is applied
    // twice and nothing must be typed again.
    if (!m_passwordPage->apply()) {
        m_tabs->setCurrentWidget(m_passwordPage);
        return;
    }
    m_soundPage->apply();
    m_directionPage->apply();
    m_reviewChanged = m_reviewPage->apply();
    accept();
}

} // namespace sumire
