/*
 * Lets the user pick a book, or in group mode a destination, from the library tree, and edit the
 * library on the way. The constructor only builds the controls; exec fills the tree, so the mode
 * and the preselected path have to be set before it. Commands act on the tree's current selection,
 * change the library first and then adjust the tree to match, without listing it again. Choosing
 * stores path and name and accepts the dialog, after which the caller reads them.
 */
#include "dialogs/BookSelectDialog.h"

#include "dialogs/LibraryTree.h"
#include "dialogs/NewEntryDialog.h"
#include "dialogs/PictureButton.h"
#include "dialogs/SearchDialog.h"
#include "learning/RecordedLibrary.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/ScreenFit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QVBoxLayout>

namespace sumire {

BookSelectDialog::BookSelectDialog(std::string dataDirectory, QWidget* parent, std::optional<LibraryListing> listing)
    : QDialog(parent),
      m_library(std::move(dataDirectory)),
      m_listing(std::move(listing)),
      m_tree(new LibraryTree(this)),
      m_ok(new PictureButton(QStringLiteral("OK"), QStringLiteral(":/images/OKU.png"),
                             QStringLiteral(":/images/OKD.png"), QStringLiteral(":/images/OKX.png"), this))
{
    setObjectName(QString::number(DialogId));
    setWindowTitle(QStringLiteral("問題集選択"));
    setFont(JapaneseFonts::pointFont(9));
    const DialogUnits units(font());

    m_tree->setObjectName(QString::number(TreeId));
    m_ok->setObjectName(QString::number(OkId));
    // Nothing is selected yet; fillTree and selectionChanged decide from here on.
    m_ok->setEnabled(false);
    auto* cancel = new PictureButton(QStringLiteral("CANCEL"), QStringLiteral(":/images/CANCELU.png"),
                                     QStringLiteral(":/images/CANCELD.png"), QString(), this);
    cancel->setObjectName(QString::number(CancelId));

    auto* menuBar = new QMenuBar(this);
    QMenu* edit = menuBar->addMenu(QStringLiteral("編集(&E)"));
    QAction* createBook = edit->addAction(QStringLiteral("問題集作成(&B)"));
    QAction* createGroup = edit->addAction(QStringLiteral("グループ作成(&G)"));
    edit->addSeparator();
    QAction* remove = edit->addAction(QStringLiteral("問題集削除(&D)"));
    QMenu* view = menuBar->addMenu(QStringLiteral("表示(&V)"));
    QAction* find = view->addAction(QStringLiteral("検索(&F)"));
    createBook->setObjectName(QString::number(CreateBookId));
    createGroup->setObjectName(QString::number(CreateGroupId));
    remove->setObjectName(QString::number(RemoveId));
    find->setObjectName(QString::number(FindId));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    // The size in dialog units is a minimum: a larger size hint wins, so that no control is cut
    // off.
    ScreenFit::resize(this, units.size(187, 203).expandedTo(sizeHint()));

    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &BookSelectDialog::selectionChanged);
    connect(createBook, &QAction::triggered, this, [this] { createEntry(true); });
    connect(createGroup, &QAction::triggered, this, [this] { createEntry(false); });
    connect(remove, &QAction::triggered, this, &BookSelectDialog::deleteSelection);
    connect(find, &QAction::triggered, this, &BookSelectDialog::openSearch);
    connect(m_ok, &QAbstractButton::clicked, this, &BookSelectDialog::choose);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

// OK is not updated here. It follows the mode at the next fillTree or change of selection, hence
// the call before exec.
void BookSelectDialog::setChoosesGroup(bool choosesGroup)
{
    m_choosesGroup = choosesGroup;
    setWindowTitle(choosesGroup ? QStringLiteral("取り込み先のグループ選択") : QStringLiteral("問題集選択"));
}

void BookSelectDialog::setPreselectPath(const std::string& indexPath)
{
    m_preselectPath = indexPath;
}

// Takes no dialog, so it can run first. An empty library and one whose books hold no questions get
// different messages, as the user has to do different things next.
bool BookSelectDialog::offersQuiz(LibraryListing& listing, QWidget* owner)
{
    if (listing.hasFilledBook()) {
        return true;
    }
    MessageBox::warning(owner, listing.hasEmptyBook()
                                   ? QStringLiteral("問題集に問題が登録されていません。\n先に問題を作成して下さい。")
                                   : QStringLiteral("問題集がありません。\n先に問題を作成して下さい。"));
    return false;
}

int BookSelectDialog::exec()
{
    // Has to come before the base call, which does not return until the dialog closes.
    fillTree();
    // The tree is where the user starts: its arrows move at once, from the preselected or else the first item.
    m_tree->setFocus();
    return QDialog::exec();
}

void BookSelectDialog::keyPressEvent(QKeyEvent* event)
{
    // The picture buttons are no push buttons a dialog would press on Enter: Enter chooses as OK does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_ok->isEnabled()) {
            choose();
        }
        // Enter ends here even while OK is disabled, so it never reaches the key handling of
        // QDialog.
        return;
    }
    QDialog::keyPressEvent(event);
}

void BookSelectDialog::fillTree()
{
    // A listing handed to the constructor serves the first run. Once m_listingShown is set, each
    // later run replaces the listing, so that changes to the library made in between show up.
    if (!m_listing || m_listingShown) {
        m_listing.emplace(m_library, m_preselectPath);
    }
    m_listingShown = true;
    // Set before the tree is filled: if filling selects the preselected book, selectionChanged
    // enables OK, and setting it afterwards would disable it again.
    m_ok->setEnabled(m_choosesGroup);
    m_tree->fill(*m_listing, m_listing->find(m_preselectPath));
}

void BookSelectDialog::selectionChanged()
{
    QTreeWidgetItem* item = m_tree->selectedItem();
    // When choosing a book, OK needs a selected item that is not a group. When choosing a group,
    // any state will do, as no selection means the data directory.
    m_ok->setEnabled(m_choosesGroup || (item != nullptr && !LibraryTree::isGroup(item)));
}

void BookSelectDialog::createEntry(bool isBook)
{
    QTreeWidgetItem* selected = m_tree->selectedItem();
    // The new entry goes into the selected group, or beside the selected book. With no selection,
    // or with a book at the top level, `target` is null and the entry goes into the data
    // directory.
    QTreeWidgetItem* target = selected == nullptr              ? nullptr
                              : LibraryTree::isGroup(selected) ? selected
                                                               : selected->parent();
    if (target != nullptr) {
        // Opened before the new entry exists, so that a first listing of the group does not
        // already contain what insert adds below.
        target->setExpanded(true);
    }
    const std::string parent = target != nullptr ? LibraryTree::entryOf(target).path : m_library.dataDirectory();
    NewEntryDialog dialog(m_library, parent, isBook, this);
    if (dialog.exec() != Accepted) {
        return;
    }
    // A new book starts as EmptyBook, since it has no questions yet. The item is added by hand
    // because the tree is not filled again during a run.
    m_tree->insert(
        {dialog.entryName(), dialog.entryPath(), dialog.isBook() ? EntryKind::EmptyBook : EntryKind::Group, {}},
        target);
}

// Without a selection this means the whole library, not nothing. Each branch asks before it
// removes, and a "no" leaves both library and tree untouched.
void BookSelectDialog::deleteSelection()
{
    QTreeWidgetItem* item = m_tree->selectedItem();
    if (item == nullptr) {
        deleteAll();
        return;
    }
    const QString name = item->text(0);
    const std::string path = LibraryTree::entryOf(item).path;
    if (LibraryTree::isGroup(item)) {
        if (!MessageBox::askYesNo(
                this, QStringLiteral("グループ【%1】に含まれる問題データを削除します。\nよろしいですか？").arg(name))) {
            return;
        }
        // The removal goes through RecordedLibrary rather than m_library directly, so that the
        // learning record follows it; what could not be forgotten there is told through m_notices.
        RecordedLibrary(m_library, m_notices).removeGroup(path);
    } else {
        if (!MessageBox::askYesNo(this, QStringLiteral("問題集【%1】を削除します。\nよろしいですか？").arg(name))) {
            return;
        }
        RecordedLibrary(m_library, m_notices).removeBook(path);
    }
    // The item that takes the removed one's place becomes the selection, as the next command's target.
    m_tree->remove(item);
}

// Every book goes at once, so the question is asked twice, the second time with what would be lost.
void BookSelectDialog::deleteAll()
{
    if (!MessageBox::askYesNo(this, QStringLiteral("全問題データを削除します。\nよろしいですか？"),
                              QMessageBox::Warning)) {
        return;
    }
    // Counted from a new listing instead of the tree, which lists a group's books only once the
    // group is opened.
    const LibraryListing::Totals totals = LibraryListing(m_library).totals();
    // With nothing counted there is no loss to spell out, so the second question is skipped, but
    // the removal below still runs.
    if (totals.books + totals.groups > 0 &&
        !MessageBox::askYesNo(this,
                              QStringLiteral("問題集 %1 冊とグループ %2 個を全て削除します。\n"
                                             "削除したデータは元に戻せません。本当によろしいですか？")
                                  .arg(totals.books)
                                  .arg(totals.groups),
                              QMessageBox::Warning)) {
        return;
    }
    RecordedLibrary(m_library, m_notices).removeAll();
    m_tree->removeAll();
}

void BookSelectDialog::openSearch()
{
    // Made when first asked for, as most choices of a book never search; it lives as long as this dialog.
    if (m_search == nullptr) {
        m_search = new SearchDialog(this);
        // Queued, as a posted message would be: the search runs after the search dialog's handler has returned.
        connect(m_search, &SearchDialog::searchRequested, this, &BookSelectDialog::search, Qt::QueuedConnection);
    }
    // Set at each opening, not just the first, so that every new search may again match the item
    // already selected.
    m_searchFresh = true;
    m_search->restart();
}

void BookSelectDialog::search(bool forward, const QString& searchText)
{
    // The flag is used up by one request: the first after opening may find the selected item
    // itself, and the following ones move on from it, or repeated searches would stay in place.
    const bool fresh = m_searchFresh;
    m_searchFresh = false;
    QTreeWidgetItem* found = m_tree->find(searchText, forward, fresh);
    if (found == nullptr) {
        MessageBox::information(m_search, QStringLiteral("該当データが見つかりませんでした"));
        return;
    }
    m_tree->select(found);
    // Measured after the selection, which may scroll the tree. The rectangle is in viewport
    // coordinates, so it is mapped to the screen before the search dialog is moved off it.
    const QRect shown = m_tree->visualItemRect(found);
    ScreenFit::keepClear(m_search, QRect(m_tree->viewport()->mapToGlobal(shown.topLeft()), shown.size()));
}

// Reached from the OK button and from Enter. The selection is checked again here, so a group or no
// selection leaves the dialog open. A cancelled run does not clear the path and name of an earlier
// one.
void BookSelectDialog::choose()
{
    QTreeWidgetItem* item = m_tree->selectedItem();
    if (m_choosesGroup) {
        chooseGroup(item);
        return;
    }
    if (item == nullptr || LibraryTree::isGroup(item)) {
        return;
    }
    const LibraryEntry entry = LibraryTree::entryOf(item);
    m_chosenPath = entry.path;
    m_chosenName = entry.name;
    accept();
}

// A selected book stands for the group that holds it. A book at the top level has no parent and so
// counts like no selection: the data directory, with an empty name.
void BookSelectDialog::chooseGroup(QTreeWidgetItem* item)
{
    QTreeWidgetItem* group = item != nullptr && !LibraryTree::isGroup(item) ? item->parent() : item;
    if (group == nullptr) {
        m_chosenPath = m_library.dataDirectory();
        m_chosenName.clear();
    } else {
        const LibraryEntry entry = LibraryTree::entryOf(group);
        m_chosenPath = entry.path;
        m_chosenName = entry.name;
    }
    accept();
}

} // namespace sumire
