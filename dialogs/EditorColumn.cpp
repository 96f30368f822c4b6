/*
 * Builds the editor's side column and turns clicks, Enter and list activation into signals,
 * leaving the work to whoever is connected. The constructor makes the widgets first and lays them
 * out last. What can be used then depends on three callers' inputs: showMode sets the buttons for
 * a mode, showEditState refines undo and save after an edit, and setBookLoaded switches what needs
 * a book. The list's selection drives 問題編集 on its own.
 */
#include "dialogs/EditorColumn.h"

#include "dialogs/PictureButton.h"
#include "dialogs/QuestionEditor.h"
#include "dialogs/QuestionListModel.h"
#include "dialogs/QuestionListView.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/NamedControl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sumire {

namespace {

using Id = QuestionEditor::ControlId;

} // namespace

EditorColumn::EditorColumn(QWidget* parent) : QWidget(parent)
{
    // Tab follows the order in which the widgets are made, so the search and the list come before
    // the buttons. The selection handler connected in buildList uses m_openStored, which is made
    // only afterwards: no row may be selected in between.
    buildSearch();
    buildList();
    m_openStored = NamedControl::button(QStringLiteral("問題編集(&E)"), Id::OpenStoredId, this);
    m_saveNew = NamedControl::button(QStringLiteral("問題保存(&S)"), Id::SaveNewId, this);
    m_saveChange = NamedControl::button(QStringLiteral("問題保存(&S)"), Id::SaveChangeId, this);
    m_undo = NamedControl::button(QStringLiteral("やり直し(&C)"), Id::UndoId, this);
    m_cancelChange = NamedControl::button(QStringLiteral("キャンセル(&C)"), Id::CancelChangeId, this);
    m_delete = NamedControl::button(QStringLiteral("削除(&D)"), Id::DeleteId, this);
    m_chooseBook = NamedControl::button(QStringLiteral("問題集選択(&I)"), Id::ChooseBookId, this);
    m_statistics = NamedControl::button(QStringLiteral("学習の記録(&G)"), Id::StatisticsId, this);
    // The key stands left of 閉じる, so it is made first and Tab reaches it first.
    m_manage = NamedControl::name(new PictureButton(QStringLiteral("KEY"), QStringLiteral(":/images/KEYU.png"),
                                                    QStringLiteral(":/images/KEYD.png"),
                                                    QStringLiteral(":/images/KEYX.png"), this),
                                  Id::ManageId);
    m_close = NamedControl::button(QStringLiteral("閉じる(&X)"), Id::CloseId, this);
    m_manage->setToolTip(QStringLiteral("問題管理"));
    // The buttons below stay where they are while 削除 comes and goes with the mode.
    QSizePolicy keepPlace = m_delete->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_delete->setSizePolicy(keepPlace);

    // The row is checked again at the click, so openRequested from here never carries -1.
    connect(m_openStored, &QPushButton::clicked, this, [this] {
        if (selectedRow() != -1) {
            emit openRequested(selectedRow());
        }
    });
    // Both save buttons raise the same signal, as do やり直し and キャンセル below; the signal does not say
    // which was pressed, so the receiver has to know the mode.
    connect(m_saveNew, &QPushButton::clicked, this, &EditorColumn::saveRequested);
    connect(m_saveChange, &QPushButton::clicked, this, &EditorColumn::saveRequested);
    connect(m_undo, &QPushButton::clicked, this, &EditorColumn::leaveRequested);
    connect(m_cancelChange, &QPushButton::clicked, this, &EditorColumn::leaveRequested);
    connect(m_delete, &QPushButton::clicked, this, &EditorColumn::deleteRequested);
    connect(m_chooseBook, &QPushButton::clicked, this, &EditorColumn::chooseBookRequested);
    connect(m_statistics, &QPushButton::clicked, this, &EditorColumn::statisticsRequested);
    connect(m_close, &QPushButton::clicked, this, &EditorColumn::closeRequested);
    connect(m_manage, &QAbstractButton::clicked, this, &EditorColumn::manageRequested);
    layOut();
}

void EditorColumn::buildSearch()
{
    m_search = NamedControl::name(new QLineEdit(this), Id::SearchId);
    // The field shares its row with ▲前 ▼次 in a narrow column: its hint is short, the tooltip says what it searches.
    m_search->setPlaceholderText(QStringLiteral("検索 (Ctrl+F)"));
    m_search->setToolTip(QStringLiteral("問題・答えの文を検索 (Ctrl+F)"));
    m_search->setClearButtonEnabled(true);
    m_findPrevious = NamedControl::button(QStringLiteral("▲前"), Id::FindPreviousId, this);
    m_findNext = NamedControl::button(QStringLiteral("▼次"), Id::FindNextId, this);
    for (QPushButton* button : {m_findPrevious, m_findNext}) {
        // In a QDialog push buttons are auto-default, and one of these could otherwise become the
        // button that Enter presses.
        button->setAutoDefault(false);
        button->setToolTip(button == m_findNext ? QStringLiteral("次を検索 (Enter)")
                                                : QStringLiteral("前を検索 (Shift+Enter)"));
    }
    // The filter sees a key before the field does, which lets eventFilter take Enter away from it.
    m_search->installEventFilter(this);
    connect(m_findNext, &QPushButton::clicked, this, [this] { emit findRequested(m_search->text(), true); });
    connect(m_findPrevious, &QPushButton::clicked, this, [this] { emit findRequested(m_search->text(), false); });
}

// Enter in the search field finds the next question, Shift+Enter the one before, and neither reaches the
// dialog's default button.
bool EditorColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit findRequested(m_search->text(), !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EditorColumn::buildList()
{
    m_list = NamedControl::name(new QuestionListView(QAbstractItemView::SingleSelection, this), Id::ListId);
    // Runs only when the selection changes, so a button disabled by showMode stays so while the
    // same row remains selected.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_openStored->setEnabled(m_list->selectionModel()->hasSelection()); });
    // Activation brings its own index, so the row opened is the one activated, without asking
    // selectedRow().
    connect(m_list, &QTreeView::activated, this, [this](const QModelIndex& index) { emit openRequested(index.row()); });
}

void EditorColumn::layOut()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* search = new QHBoxLayout;
    search->addWidget(m_search, 1);
    search->addWidget(m_findPrevious);
    search->addWidget(m_findNext);
    layout->addLayout(search);
    layout->addWidget(m_list, 1);
    // The two modes share four rows: 問題編集, one of the saves, やり直し or キャンセル, and 削除. Hidden buttons
    // take no room except 削除, which keeps its place, so both modes come out equally tall.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_openStored, m_saveNew, m_saveChange, m_undo, m_cancelChange, m_delete}) {
        layout->addWidget(widget);
    }
    // Given in dialog units, so the gap grows with the font.
    layout->addSpacing(DialogUnits(font()).y(8));
    layout->addWidget(m_chooseBook);
    layout->addWidget(m_statistics);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_manage);
    bottom->addWidget(m_close, 1);
    layout->addLayout(bottom);
}

// Resets every button that depends on the mode as if nothing had been edited. Save and undo
// therefore start disabled, and showEditState has to be called afterwards when there are edits to
// show. While a stored question is being changed, the list, the search and the key are all
// disabled, whether or not a book is open.
void EditorColumn::showMode(EditSession::Mode mode, bool bookOpen)
{
    const bool composing = mode == EditSession::Mode::Composing;
    setListEnabled(composing && bookOpen);
    m_undo->setVisible(composing);
    m_undo->setEnabled(false);
    m_saveNew->setVisible(composing);
    m_saveNew->setEnabled(false);
    m_openStored->setEnabled(false);
    m_delete->setVisible(!composing);
    m_delete->setEnabled(!composing);
    m_saveChange->setVisible(!composing);
    m_saveChange->setEnabled(false);
    m_cancelChange->setVisible(!composing);
    m_cancelChange->setEnabled(!composing);
    m_manage->setEnabled(composing && bookOpen);
}

// Expects the mode last given to showMode, since it enables buttons without showing or hiding
// them. The save button of the other mode is not touched and stays disabled as showMode left it.
void EditorColumn::showEditState(EditSession::Mode mode, bool edited, bool canSave)
{
    const bool composing = mode == EditSession::Mode::Composing;
    m_undo->setEnabled(composing && edited);
    (composing ? m_saveNew : m_saveChange)->setEnabled(canSave);
}

// The search goes with the list, and focusSearch reads the field's enabled state to decide whether
// Ctrl+F does anything.
void EditorColumn::setListEnabled(bool enabled)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_list, m_search, m_findNext, m_findPrevious}) {
        widget->setEnabled(enabled);
    }
}

// Knows nothing of the mode. The list, the search and the key are also set by showMode, so the
// later of the two calls decides; 学習の記録 is set only here.
void EditorColumn::setBookLoaded(bool loaded)
{
    setListEnabled(loaded);
    m_manage->setEnabled(loaded);
    m_statistics->setEnabled(loaded);
}

void EditorColumn::fill(std::span<const IndexRecord> records)
{
    m_list->questions().fill(records);
}

void EditorColumn::appendNew()
{
    m_list->questions().appendNew();
}

// The reference allows changes to the model although the method is const, because only the pointer
// to the list is const here.
QuestionListModel& EditorColumn::questions() const
{
    return m_list->questions();
}

void EditorColumn::showFound(int row)
{
    m_list->showRow(row);
}

void EditorColumn::focusSearch()
{
    if (m_search->isEnabled()) {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    }
}

// The list allows a single selection, so the first selected row is the only one. Rows count from
// 0, which leaves -1 free for none.
int EditorColumn::selectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void EditorColumn::focusChooseBook()
{
    m_chooseBook->setFocus();
}

} // namespace sumire
