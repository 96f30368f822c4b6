/*
 * Lays out a small search form and turns a press of its button into one signal carrying direction
 * and text. The button follows the name field through `textChanged`, so it is enabled only while
 * something other than blanks is typed. `restart()` reuses the same dialog object by resetting its
 * controls before showing it.
 */
#include "dialogs/SearchDialog.h"

#include "dialogs/TypedText.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/RadioTabStop.h"
#include "platform/qt/ScreenFit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace sumire {

SearchDialog::SearchDialog(QWidget* owner)
    : QDialog(owner),
      m_name(new QLineEdit(this)),
      m_search(new QPushButton(QStringLiteral("検索(&F)"), this)),
      m_forward(new QRadioButton(QStringLiteral("前方検索(&N)"), this)),
      m_backward(new QRadioButton(QStringLiteral("後方検索(&P)"), this))
{
    setObjectName(QString::number(DialogId));
    setWindowTitle(QStringLiteral("問題集の検索"));
    setFont(JapaneseFonts::pointFont(9));
    setModal(false);
    // Dialog units are taken from the font, so the font must be set before this.
    const DialogUnits units(font());

    auto* label = new QLabel(QStringLiteral("検索名(&B)："), this);
    label->setBuddy(m_name);
    m_name->setObjectName(QString::number(NameId));
    m_search->setObjectName(QString::number(SearchId));
    m_search->setDefault(true);
    // The field starts empty and has sent no `textChanged` yet, so the first state is set by hand.
    m_search->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cancel->setObjectName(QString::number(CancelId));
    m_forward->setObjectName(QString::number(ForwardId));
    m_backward->setObjectName(QString::number(BackwardId));
    m_forward->setChecked(true);
    RadioTabStop::placeAtChecked(std::array{m_forward, m_backward});

    auto* direction = new QGroupBox(QStringLiteral("検索する方向"), this);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(m_forward);
    directionLayout->addWidget(m_backward);
    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_search, 0, 2);
    grid->addWidget(direction, 1, 0, 1, 2);
    grid->addWidget(cancel, 1, 2, Qt::AlignBottom);
    grid->setColumnStretch(1, 1);
    // Comes after the layout is filled, since `sizeHint()` depends on it; the larger width and the
    // larger height win.
    ScreenFit::resize(this, units.size(197, 69).expandedTo(sizeHint()));

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_search->setEnabled(!TypedText::trimmed(text).isEmpty()); });
    connect(m_search, &QPushButton::clicked, this, &SearchDialog::search);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

void SearchDialog::restart()
{
    // Clearing a filled field fires `textChanged`, which disables the search button again.
    m_name->clear();
    m_forward->setChecked(true);
    RadioTabStop::placeAtChecked(std::array{m_forward, m_backward});
    show();
    // For a dialog that is already visible `show()` does nothing, so raising and activating bring
    // it forward.
    raise();
    activateWindow();
    m_name->setFocus();
}

void SearchDialog::search()
{
    // With " ABC " typed and forward checked, the signal carries true and "abc".
    const QString text = TypedText::trimmed(m_name->text());
    if (!text.isEmpty()) {
        emit searchRequested(m_forward->isChecked(), TypedText::lowerAscii(text));
    }
}

} // namespace sumire
