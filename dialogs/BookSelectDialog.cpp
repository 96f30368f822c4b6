#include "dialogs/BookSelectDialog.h"

#include "content/AsciiCase.h"
#include "dialogs/NewEntryDialog.h"
#include "dialogs/PictureButton.h"
#include "dialogs/SearchDialog.h"
#include "dialogs/TypedText.h"
#include "learning/BookKey.h"
#include "learning/LearningRecord.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/ScreenFit.h"

#include <QBitmap>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace sumire {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kKindRole = Qt::UserRole + 2;
constexpr int kIconSize = 16;
constexpr int kItemHeight = 20;
constexpr int kIndent = 32;

// The six tree icons side by side: group collapsed, group expanded, book, book selected, empty book, empty book
// selected, with white as the background; once as they are, once drawn for a screen of twice the pixels.
// Without the pictures the items simply show no icon.
std::array<QPixmap, 2> treeIcons()
{
    std::array<QPixmap, 2> strips{QPixmap(QStringLiteral(":/images/tree103.png")),
                                  QPixmap(QStringLiteral(":/images/tree103@2x.png"))};
    for (QPixmap& strip : strips) {
        if (!strip.isNull()) {
            strip.setMask(strip.createMaskFromColor(Qt::white));
        }
    }
    return strips;
}

QIcon icon(const std::array<QPixmap, 2>& strips, int normal, int selected)
{
    QIcon result;
    for (int scale = 1; scale <= 2; ++scale) {
        const int side = kIconSize * scale;
        for (const auto& [index, mode] : {std::pair(normal, QIcon::Normal), std::pair(selected, QIcon::Selected)}) {
            QPixmap piece = strips[scale - 1].copy(index * side, 0, side, side);
            piece.setDevicePixelRatio(scale);
            result.addPixmap(piece, mode);
        }
    }
    return result;
}

std::string bytesOf(const QTreeWidgetItem* item, int role)
{
    return item->data(0, role).toByteArray().toStdString();
}

bool isGroup(const QTreeWidgetItem* item)
{
    return item->data(0, kKindRole).toInt() == static_cast<int>(EntryKind::Group);
}

LibraryEntry entryOf(const QTreeWidgetItem* item)
{
    return LibraryEntry{bytesOf(item, kNameRole),
                        bytesOf(item, kPathRole),
                        static_cast<EntryKind>(item->data(0, kKindRole).toInt()),
                        {}};
}

bool isInside(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor)
{
    for (; item != nullptr; item = item->parent()) {
        if (item == ancestor) {
            return true;
        }
    }
    return false;
}

// The walk of the whole tree, each item before its children, whether a group is expanded or not.
QTreeWidgetItem* lastDescendant(QTreeWidgetItem* item)
{
    while (item->childCount() > 0) {
        item = item->child(item->childCount() - 1);
    }
    return item;
}

QTreeWidgetItem* nextInOrder(QTreeWidgetItem* item)
{
    if (item->childCount() > 0) {
        return item->child(0);
    }
    for (; item != nullptr; item = item->parent()) {
        QTreeWidgetItem* parent = item->parent();
        QTreeWidget* tree = item->treeWidget();
        const int index = parent != nullptr ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
        const int count = parent != nullptr ? parent->childCount() : tree->topLevelItemCount();
        if (index + 1 < count) {
            return parent != nullptr ? parent->child(index + 1) : tree->topLevelItem(index + 1);
        }
    }
    return nullptr;
}

QTreeWidgetItem* previousInOrder(QTreeWidgetItem* item)
{
    QTreeWidgetItem* parent = item->parent();
    QTreeWidget* tree = item->treeWidget();
    const int index = parent != nullptr ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    if (index > 0) {
        return lastDescendant(parent != nullptr ? parent->child(index - 1) : tree->topLevelItem(index - 1));
    }
    return parent;
}

} // namespace

BookSelectDialog::BookSelectDialog(std::string dataDirectory, QWidget* parent)
    : QDialog(parent), m_library(std::move(dataDirectory)), m_tree(new QTreeWidget(this)),
      m_ok(new PictureButton(QStringLiteral("OK"), QStringLiteral(":/images/OKU.png"),
                             QStringLiteral(":/images/OKD.png"), QStringLiteral(":/images/OKX.png"), this)),
      m_search(new SearchDialog(this))
{
    setObjectName(QStringLiteral("102"));
    setWindowTitle(QStringLiteral("問題集選択"));
    setFont(JapaneseFonts::pointFont(9));
    const DialogUnits units(font());

    const std::array<QPixmap, 2> icons = treeIcons();
    m_collapsedIcon = icon(icons, 0, 0);
    m_expandedIcon = icon(icons, 1, 1);
    m_filledIcon = icon(icons, 2, 3);
    m_emptyIcon = icon(icons, 4, 5);

    m_tree->setObjectName(QStringLiteral("1000"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setIndentation(kIndent);
    m_tree->setIconSize(QSize(kIconSize, kIconSize));
    m_tree->setFont(JapaneseFonts::pixelFont(16, true));
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Groups open by being selected, one branch at a time, so the tree shows no expand buttons of its own.
    m_tree->setItemsExpandable(false);
    m_tree->setStyleSheet(QStringLiteral("QTreeView::branch { image: none; }"));

    m_ok->setObjectName(QStringLiteral("1"));
    m_ok->setEnabled(false);
    auto* cancel = new PictureButton(QStringLiteral("CANCEL"), QStringLiteral(":/images/CANCELU.png"),
                                     QStringLiteral(":/images/CANCELD.png"), QString(), this);
    cancel->setObjectName(QStringLiteral("2"));

    auto* menuBar = new QMenuBar(this);
    QMenu* edit = menuBar->addMenu(QStringLiteral("編集(&E)"));
    QAction* createBook = edit->addAction(QStringLiteral("問題集作成(&B)"));
    QAction* createGroup = edit->addAction(QStringLiteral("グループ作成(&G)"));
    edit->addSeparator();
    QAction* remove = edit->addAction(QStringLiteral("問題集削除(&D)"));
    QMenu* view = menuBar->addMenu(QStringLiteral("表示(&V)"));
    QAction* find = view->addAction(QStringLiteral("検索(&F)"));
    createBook->setObjectName(QStringLiteral("40004"));
    createGroup->setObjectName(QStringLiteral("40005"));
    remove->setObjectName(QStringLiteral("40006"));
    find->setObjectName(QStringLiteral("40007"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    ScreenFit::resize(this, units.size(187, 203).expandedTo(sizeHint()));

    m_tree->installEventFilter(this);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &BookSelectDialog::selectionChanged);
    connect(m_tree, &QTreeWidget::itemExpanded, this, &BookSelectDialog::updateGroupIcon);
    connect(m_tree, &QTreeWidget::itemCollapsed, this, &BookSelectDialog::updateGroupIcon);
    connect(createBook, &QAction::triggered, this, [this] { createEntry(true); });
    connect(createGroup, &QAction::triggered, this, [this] { createEntry(false); });
    connect(remove, &QAction::triggered, this, &BookSelectDialog::deleteSelection);
    connect(find, &QAction::triggered, this, &BookSelectDialog::openSearch);
    // Queued, as a posted message would be: the search runs after the search dialog's handler has returned.
    connect(m_search, &SearchDialog::searchRequested, this, &BookSelectDialog::search, Qt::QueuedConnection);
    connect(m_ok, &QAbstractButton::clicked, this, &BookSelectDialog::choose);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void BookSelectDialog::setPreselectPath(const std::string& indexPath)
{
    m_preselectPath = indexPath;
}

void BookSelectDialog::setCheckQuestions(bool check)
{
    m_checkQuestions = check;
}

int BookSelectDialog::exec()
{
    fillTree();
    if (m_checkQuestions && !m_sawFilledBook) {
        MessageBox::warning(parentWidget(),
                            m_sawEmptyBook
                                ? QStringLiteral("問題集に問題が登録されていません。\n先に問題を作成して下さい。")
                                : QStringLiteral("問題集がありません。\n先に問題を作成して下さい。"));
        setResult(Rejected);
        return Rejected;
    }
    // The tree is where the user starts: its arrows move at once, from the preselected or else the first item.
    m_tree->setFocus();
    return QDialog::exec();
}

bool BookSelectDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Right || key == Qt::Key_Left) && m_tree->currentItem() != nullptr) {
            stepAcrossGroups(m_tree->currentItem(), key == Qt::Key_Right);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// → opens a closed group, then steps into it; ← closes an open group, then steps out to the one around.
void BookSelectDialog::stepAcrossGroups(QTreeWidgetItem* item, bool inward)
{
    if (inward) {
        if (!isGroup(item)) {
            return;
        }
        if (!item->isExpanded()) {
            item->setExpanded(true);
        } else if (item->childCount() > 0) {
            m_tree->setCurrentItem(item->child(0));
        }
        return;
    }
    if (isGroup(item) && item->isExpanded()) {
        item->setExpanded(false);
    } else if (item->parent() != nullptr) {
        m_tree->setCurrentItem(item->parent());
    }
}

void BookSelectDialog::keyPressEvent(QKeyEvent* event)
{
    // The picture buttons are no push buttons a dialog would press on Enter: Enter chooses as OK does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_ok->isEnabled()) {
            choose();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void BookSelectDialog::fillTree()
{
    m_lastSelected = nullptr;
    m_preselected = nullptr;
    m_tree->clear();
    m_sawFilledBook = false;
    m_sawEmptyBook = false;
    m_ok->setEnabled(false);

    LibraryEntry root;
    m_library.scan(m_library.dataDirectory(), root);
    std::sort(root.children.begin(), root.children.end(), entryOrder);
    addEntries(root.children, nullptr);
    if (m_preselected != nullptr) {
        select(m_preselected);
    } else if (m_tree->topLevelItemCount() > 0) {
        // Current without being selected: the first ↓ goes on to the second item, and OK stays disabled.
        m_tree->setCurrentItem(m_tree->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    }
}

void BookSelectDialog::addEntries(const std::vector<LibraryEntry>& entries, QTreeWidgetItem* parent)
{
    for (const LibraryEntry& entry : entries) {
        QTreeWidgetItem* item = makeItem(entry);
        if (parent != nullptr) {
            parent->addChild(item);
        } else {
            m_tree->addTopLevelItem(item);
        }
        m_sawFilledBook = m_sawFilledBook || entry.kind == EntryKind::FilledBook;
        m_sawEmptyBook = m_sawEmptyBook || entry.kind == EntryKind::EmptyBook;
        // Letter case is free on this file system, so "a.idx" and "A.IDX" may both exist: the exact path wins.
        if (!m_preselectPath.empty() && equalsIgnoringAsciiCase(entry.path, m_preselectPath) &&
            (m_preselected == nullptr || entry.path == m_preselectPath)) {
            m_preselected = item;
        }
        addEntries(entry.children, item);
    }
}

QTreeWidgetItem* BookSelectDialog::makeItem(const LibraryEntry& entry)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromUtf8(entry.name));
    // The exact bytes stay with the item: a name that is not valid UTF-8 still reaches the disk unchanged.
    item->setData(0, kPathRole, QByteArray::fromStdString(entry.path));
    item->setData(0, kNameRole, QByteArray::fromStdString(entry.name));
    item->setData(0, kKindRole, static_cast<int>(entry.kind));
    item->setIcon(0, entry.kind == EntryKind::Group        ? m_collapsedIcon
                     : entry.kind == EntryKind::FilledBook ? m_filledIcon
                                                           : m_emptyIcon);
    item->setSizeHint(0, QSize(-1, kItemHeight));
    return item;
}

void BookSelectDialog::insertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* item)
{
    const LibraryEntry entry = entryOf(item);
    const int count = parent != nullptr ? parent->childCount() : m_tree->topLevelItemCount();
    int at = 0;
    while (at < count && entryOrder(entryOf(parent != nullptr ? parent->child(at) : m_tree->topLevelItem(at)), entry)) {
        ++at;
    }
    if (parent != nullptr) {
        parent->insertChild(at, item);
    } else {
        m_tree->insertTopLevelItem(at, item);
    }
}

QTreeWidgetItem* BookSelectDialog::selectedItem() const
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

void BookSelectDialog::select(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent()) {
        parent->setExpanded(true);
    }
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
}

void BookSelectDialog::selectionChanged()
{
    QTreeWidgetItem* item = selectedItem();
    m_ok->setEnabled(item != nullptr && !isGroup(item));
    // One branch open at a time: the groups around the old selection close unless they hold the new one.
    for (QTreeWidgetItem* old = m_lastSelected; old != nullptr && old != item; old = old->parent()) {
        if (!isInside(item, old)) {
            old->setExpanded(false);
        }
    }
    if (item != nullptr && isGroup(item)) {
        item->setExpanded(true);
    }
    m_lastSelected = item;
}

void BookSelectDialog::updateGroupIcon(QTreeWidgetItem* item)
{
    if (isGroup(item)) {
        item->setIcon(0, item->isExpanded() ? m_expandedIcon : m_collapsedIcon);
    }
}

void BookSelectDialog::createEntry(bool isBook)
{
    QTreeWidgetItem* selected = selectedItem();
    QTreeWidgetItem* target = selected == nullptr ? nullptr : isGroup(selected) ? selected : selected->parent();
    if (target != nullptr) {
        target->setExpanded(true);
    }
    NewEntryDialog dialog(m_library, target != nullptr ? bytesOf(target, kPathRole) : m_library.dataDirectory(), isBook,
                          this);
    if (dialog.exec() != Accepted) {
        return;
    }
    const LibraryEntry entry{
        dialog.entryName(), dialog.entryPath(), dialog.isBook() ? EntryKind::EmptyBook : EntryKind::Group, {}};
    insertSorted(target, makeItem(entry));
}

void BookSelectDialog::deleteSelection()
{
    QTreeWidgetItem* item = selectedItem();
    if (item == nullptr) {
        if (MessageBox::askYesNo(this, QStringLiteral("全問題データを削除します。\nよろしいですか？"),
                                 QMessageBox::Warning)) {
            m_library.removeTree(m_library.dataDirectory(), false);
            forgetRecord(m_library.dataDirectory());
            m_lastSelected = nullptr;
            m_tree->clear();
        }
        return;
    }
    const QString name = item->text(0);
    if (isGroup(item)) {
        if (!MessageBox::askYesNo(
                this, QStringLiteral("グループ【%1】に含まれる問題データを削除します。\nよろしいですか？").arg(name))) {
            return;
        }
        m_library.removeTree(bytesOf(item, kPathRole), true);
        forgetRecord(bytesOf(item, kPathRole));
    } else {
        if (!MessageBox::askYesNo(this, QStringLiteral("問題集【%1】を削除します。\nよろしいですか？").arg(name))) {
            return;
        }
        m_library.removeBook(bytesOf(item, kPathRole));
        forgetRecord(bytesOf(item, kPathRole));
    }
    m_lastSelected = nullptr;
    delete item;
    // The item that takes the removed one's place becomes the selection, as the next command's target.
    if (QTreeWidgetItem* current = m_tree->currentItem(); current != nullptr && selectedItem() == nullptr) {
        m_tree->setCurrentItem(current);
    }
    selectionChanged();
}

void BookSelectDialog::forgetRecord(const std::string& path)
{
    try {
        LearningRecord record(LearningRecord::pathFor(m_library.dataDirectory()));
        record.remove(BookKey::of(m_library.dataDirectory(), path));
    } catch (const LearningRecord::Error& error) {
        MessageBox::warning(this, QString::fromUtf8(error.message) + QStringLiteral("\n学習の記録は削除していません。"));
    }
}

void BookSelectDialog::openSearch()
{
    m_searchFresh = true;
    m_search->restart();
}

void BookSelectDialog::search(bool forward, const QString& searchText)
{
    const bool fresh = m_searchFresh;
    m_searchFresh = false;
    QTreeWidgetItem* selected = selectedItem();
    QTreeWidgetItem* item = selected;
    if (selected == nullptr) {
        const int count = m_tree->topLevelItemCount();
        item = count == 0 ? nullptr
               : forward  ? m_tree->topLevelItem(0)
                          : lastDescendant(m_tree->topLevelItem(count - 1));
    } else if (fresh && !forward) {
        item = lastDescendant(selected);
    }
    // After the first search the selection is the last match, which the next search must pass over.
    if (selected != nullptr && !fresh) {
        item = forward ? nextInOrder(item) : previousInOrder(item);
    }
    for (; item != nullptr; item = forward ? nextInOrder(item) : previousInOrder(item)) {
        if (TypedText::contains(TypedText::lowerAscii(item->text(0)), searchText)) {
            select(item);
            const QRect found = m_tree->visualItemRect(item);
            ScreenFit::keepClear(m_search, QRect(m_tree->viewport()->mapToGlobal(found.topLeft()), found.size()));
            return;
        }
    }
    MessageBox::information(m_search, QStringLiteral("該当データが見つかりませんでした"));
}

void BookSelectDialog::choose()
{
    QTreeWidgetItem* item = selectedItem();
    if (item == nullptr || isGroup(item)) {
        return;
    }
    m_chosenPath = bytesOf(item, kPathRole);
    m_chosenName = bytesOf(item, kNameRole);
    accept();
}

} // namespace sumire
