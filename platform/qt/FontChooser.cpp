/*
 * Builds a dialog of three dependent lists, family, style and size, with a sample line below. A
 * change in one list refills those after it and ends by redrawing the sample, so the sample
 * follows the lists' current rows. The wanted style and size are held apart from the rows: they
 * change only when the user picks a style or size, and so survive a walk through families that
 * lack them.
 */
#include "platform/qt/FontChooser.h"

#include "platform/qt/ScreenFit.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sumire {

namespace {

const QString kSampleText = QStringLiteral("問題と答え あいう アイウ Aa 123");

// The control's number, written in decimal, becomes its object name, by which the control can be
// found among the dialog's children.
QListWidget* list(int id, QWidget* parent)
{
    auto* made = new QListWidget(parent);
    made->setObjectName(QString::number(id));
    return made;
}

// Makes the row whose text is `text` current, or else the first row.
void selectText(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    // An empty list has no first row; item(0) is then null and no row becomes current.
    list->setCurrentItem(found.isEmpty() ? list->item(0) : found.constFirst());
}

// Gives an empty text when no row is current, so callers need no check of their own.
QString textOf(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item != nullptr ? item->text() : QString();
}

} // namespace

FontChooser::FontChooser(const QFont& initial, QWidget* parent)
    : QDialog(parent),
      m_families(list(FamilyId, this)),
      m_styles(list(StyleId, this)),
      m_sizes(list(SizeId, this)),
      m_sample(new QLabel(kSampleText, this))
{
    setWindowTitle(QStringLiteral("フォントの指定"));
    const QFontInfo real(initial);
    m_wantedStyle = QFontDatabase::styleString(real);
    // The lists work in whole points: 10.5 is rounded to 11, and anything that would round to 0 or
    // less becomes 1.
    m_wantedSize = std::max(1, qRound(real.pointSizeF()));

    m_sample->setObjectName(QString::number(SampleId));
    m_sample->setAlignment(Qt::AlignCenter);
    // Three lines of the dialog's own font leave the sample room for larger sizes.
    m_sample->setMinimumHeight(m_sample->fontMetrics().height() * 3);
    auto* sampleBox = new QGroupBox(QStringLiteral("サンプル"), this);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(OkId));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(CancelId));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));

    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* made = new QLabel(text, this);
        made->setBuddy(buddy);
        return made;
    };
    auto* grid = new QGridLayout(this);
    grid->addWidget(label(QStringLiteral("フォント名(&F)："), m_families), 0, 0);
    grid->addWidget(label(QStringLiteral("スタイル(&Y)："), m_styles), 0, 1);
    grid->addWidget(label(QStringLiteral("サイズ(&S)："), m_sizes), 0, 2);
    grid->addWidget(m_families, 1, 0);
    grid->addWidget(m_styles, 1, 1);
    grid->addWidget(m_sizes, 1, 2);
    grid->addWidget(sampleBox, 2, 0, 1, 3);
    grid->addWidget(buttons, 3, 0, 1, 3);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);

    // The families must be listed and one made current before fillStyles, which reads the current
    // family.
    m_families->addItems(QFontDatabase::families(QFontDatabase::Japanese));
    {
        const QSignalBlocker quiet(m_families);
        selectText(m_families, real.family());
    }
    fillStyles();
    // The lists are refilled with their signals blocked, so these follow the user's own choices only.
    connect(m_families, &QListWidget::currentTextChanged, this, &FontChooser::fillStyles);
    // Runs for a style picked in the list, not for the fallback row that fillStyles may select, so
    // the wanted style stays the user's own.
    connect(m_styles, &QListWidget::currentTextChanged, this, [this](const QString& style) {
        m_wantedStyle = style;
        fillSizes();
    });
    connect(m_sizes, &QListWidget::currentTextChanged, this, [this](const QString& size) {
        m_wantedSize = size.toInt();
        showSample();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The size hint is taken last, when the layout holds all the controls.
    ScreenFit::resize(this, sizeHint());
}

// The family list is where the user starts, with the arrows, whichever control the dialog would pick.
void FontChooser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_families->setFocus();
}

// Refills the styles for the current family. If the family lacks the wanted style, its first style
// is selected, but the wanted one is remembered and returns with the next family that has it.
void FontChooser::fillStyles()
{
    const QSignalBlocker quiet(m_styles);
    m_styles->clear();
    m_styles->addItems(QFontDatabase::styles(textOf(m_families)));
    selectText(m_styles, m_wantedStyle);
    fillSizes();
}

void FontChooser::fillSizes()
{
    // Without the blocker, clearing the list would report an empty text and the wanted size would
    // become 0.
    const QSignalBlocker quiet(m_sizes);
    m_sizes->clear();
    QList<int> sizes = QFontDatabase::pointSizes(textOf(m_families), textOf(m_styles));
    // The wanted size is offered even if the font does not list it: with 10, 12 and 14 listed and
    // 13 wanted, the list becomes 10, 12, 13, 14. The selection below therefore finds its row.
    if (!sizes.contains(m_wantedSize)) {
        sizes.append(m_wantedSize);
        std::sort(sizes.begin(), sizes.end());
    }
    for (const int size : sizes) {
        m_sizes->addItem(QString::number(size));
    }
    selectText(m_sizes, QString::number(m_wantedSize));
    showSample();
}

void FontChooser::showSample()
{
    m_sample->setFont(selectedFont());
}

// Built from the current rows rather than the wanted values, so it names a style the family really
// lists.
QFont FontChooser::selectedFont() const
{
    return QFontDatabase::font(textOf(m_families), textOf(m_styles), textOf(m_sizes).toInt());
}

} // namespace sumire
