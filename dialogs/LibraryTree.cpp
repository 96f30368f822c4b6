#include "dialogs/LibraryTree.h"

#include "dialogs/TypedText.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/ResourcePicture.h"

#include <QBitmap>
#include <QKeyEvent>

#include <array>

namespace sumire {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kKindRole = Qt::UserRole + 2;
// Set on a group whose children have items.
constexpr int kShownRole = Qt::UserRole + 3;
constexpr int kIconSize = 16;
constexpr int kItemHeight = 20;
constexpr int kIndent = 32;

// The six tree icons side by side: group collapsed, group expanded, book, book selected, empty book, empty book
// selected, with white as the background; once as they are, once drawn for a screen of twice the pixels.
// Without the pictures the items simply show no icon.
std::array<QPixmap, 2> treeIcons()
{
    const QString strip = QStringLiteral(":/images/tree103.png");
    std::array<QPixmap, 2> strips{ResourcePicture::pixmap(strip, 1), ResourcePicture::pixmap(strip, 2)};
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

bool isInside(const QTreeWidgetItem* item, const QTreeWidgetItem* ancestor)
{
    for (; item != nullptr; item = item->parent()) {
        if (item == ancestor) {
            return true;
        }
    }
    return false;
}

QTreeWidgetItem* siblingAfter(QTreeWidgetItem* item, int step)
{
    QTreeWidgetItem* parent = item->parent();
    QTreeWidget* tree = item->treeWidget();
    const int index = (parent != nullptr ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item)) + step;
    const int count = parent != nullptr ? parent->childCount() : tree->topLevelItemCount();
    if (index < 0 || index >= count) {
        return nullptr;
    }
    return parent != nullptr ? parent->child(index) : tree->topLevelItem(index);
}

} // namespace

LibraryTree::LibraryTree(QWidget* parent) : QTreeWidget(parent)
{
    const std::array<QPixmap, 2> icons = treeIcons();
    m_collapsedIcon = icon(icons, 0, 0);
    m_expandedIcon = icon(icons, 1, 1);
    m_filledIcon = icon(icons, 2, 3);
    m_emptyIcon = icon(icons, 4, 5);

    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(kIndent);
    setIconSize(QSize(kIconSize, kIconSize));
    setFont(JapaneseFonts::pixelFont(16, true));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Groups open by being selected, one branch at a time, so the tree shows no expand buttons of its own.
    setItemsExpandable(false);

    connect(this, &QTreeWidget::itemSelectionChanged, this, &LibraryTree::openSelectedBranch);
    connect(this, &QTreeWidget::itemExpanded, this, &LibraryTree::showChildren);
    connect(this, &QTreeWidget::itemExpanded, this, &LibraryTree::showGroupIcon);
    connect(this, &QTreeWidget::itemCollapsed, this, &LibraryTree::showGroupIcon);
}

void LibraryTree::fill(LibraryListing& listing, const LibraryEntry* preselected)
{
    m_lastSelected = nullptr;
    m_listing = &listing;
    clear();
    for (const LibraryEntry& entry : listing.entries()) {
        addTopLevelItem(makeItem(entry));
    }
    QTreeWidgetItem* preselectedItem = preselected != nullptr ? itemOfPath(preselected->path) : nullptr;
    // What the tree frames is what a command acts on: without a preselection the first item is selected.
    if (preselectedItem == nullptr && topLevelItemCount() > 0) {
        preselectedItem = topLevelItem(0);
    }
    if (preselectedItem != nullptr) {
        select(preselectedItem);
    }
}

void LibraryTree::showChildren(QTreeWidgetItem* group)
{
    if (!isGroup(group) || group->data(0, kShownRole).toBool()) {
        return;
    }
    group->setData(0, kShownRole, true);
    QList<QTreeWidgetItem*> children;
    for (const LibraryEntry& entry : m_listing->childrenOf(entryOf(group).path)) {
        children.append(makeItem(entry));
    }
    group->addChildren(children);
}

QTreeWidgetItem* LibraryTree::itemOfPath(const std::string& path)
{
    QTreeWidgetItem* item = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
    while (item != nullptr) {
        const std::string itemPath = entryOf(item).path;
        if (itemPath == path) {
            return item;
        }
        if (isGroup(item) && path.starts_with(itemPath)) {
            showChildren(item);
            item = item->child(0);
        } else {
            item = siblingAfter(item, 1);
        }
    }
    return nullptr;
}

QTreeWidgetItem* LibraryTree::makeItem(const LibraryEntry& entry) const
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

void LibraryTree::insert(const LibraryEntry& entry, QTreeWidgetItem* parent)
{
    if (parent != nullptr) {
        showChildren(parent);
        for (int i = 0; i < parent->childCount(); ++i) {
            if (entryOf(parent->child(i)).path == entry.path) {
                return;
            }
        }
    }
    QTreeWidgetItem* item = makeItem(entry);
    // A group just made holds nothing the listing could add.
    item->setData(0, kShownRole, true);
    const int count = parent != nullptr ? parent->childCount() : topLevelItemCount();
    int at = 0;
    while (at < count && entryOrder(entryOf(parent != nullptr ? parent->child(at) : topLevelItem(at)), entry)) {
        ++at;
    }
    if (parent != nullptr) {
        parent->insertChild(at, item);
    } else {
        insertTopLevelItem(at, item);
    }
}

void LibraryTree::remove(QTreeWidgetItem* item)
{
    m_lastSelected = nullptr;
    delete item;
    if (QTreeWidgetItem* current = currentItem(); current != nullptr && selectedItem() == nullptr) {
        setCurrentItem(current);
    }
    // Removing the selected item may change the selection without a word from the view.
    emit itemSelectionChanged();
}

void LibraryTree::removeAll()
{
    m_lastSelected = nullptr;
    clear();
}

QTreeWidgetItem* LibraryTree::selectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

void LibraryTree::select(QTreeWidgetItem* item)
{
    for (QTreeWidgetItem* parent = item->parent(); parent != nullptr; parent = parent->parent()) {
        parent->setExpanded(true);
    }
    setCurrentItem(item);
    scrollToItem(item);
}

QTreeWidgetItem* LibraryTree::find(const QString& searchText, bool forward, bool fresh)
{
    QTreeWidgetItem* selected = selectedItem();
    QTreeWidgetItem* item = selected;
    if (selected == nullptr) {
        const int count = topLevelItemCount();
        item = count == 0 ? nullptr : forward ? topLevelItem(0) : lastDescendant(topLevelItem(count - 1));
    } else if (fresh && !forward) {
        item = lastDescendant(selected);
    }
    // After the first search the selection is the last match, which the next search must pass over.
    if (selected != nullptr && !fresh) {
        item = forward ? nextInOrder(item) : previousInOrder(item);
    }
    for (; item != nullptr; item = forward ? nextInOrder(item) : previousInOrder(item)) {
        if (TypedText::contains(TypedText::lowerAscii(item->text(0)), searchText)) {
            return item;
        }
    }
    return nullptr;
}

bool LibraryTree::isGroup(const QTreeWidgetItem* item)
{
    return item->data(0, kKindRole).toInt() == static_cast<int>(EntryKind::Group);
}

LibraryEntry LibraryTree::entryOf(const QTreeWidgetItem* item)
{
    return LibraryEntry{bytesOf(item, kNameRole),
                        bytesOf(item, kPathRole),
                        static_cast<EntryKind>(item->data(0, kKindRole).toInt()),
                        {}};
}

QTreeWidgetItem* LibraryTree::nextInOrder(QTreeWidgetItem* item)
{
    showChildren(item);
    if (item->childCount() > 0) {
        return item->child(0);
    }
    for (; item != nullptr; item = item->parent()) {
        if (QTreeWidgetItem* next = siblingAfter(item, 1)) {
            return next;
        }
    }
    return nullptr;
}

QTreeWidgetItem* LibraryTree::previousInOrder(QTreeWidgetItem* item)
{
    QTreeWidgetItem* previous = siblingAfter(item, -1);
    return previous != nullptr ? lastDescendant(previous) : item->parent();
}

QTreeWidgetItem* LibraryTree::lastDescendant(QTreeWidgetItem* item)
{
    for (showChildren(item); item->childCount() > 0; showChildren(item)) {
        item = item->child(item->childCount() - 1);
    }
    return item;
}

void LibraryTree::openSelectedBranch()
{
    QTreeWidgetItem* item = selectedItem();
    // A selection let go keeps the branch it was in open around the item that stays current.
    if (item == nullptr) {
        return;
    }
    // One branch open at a time: the groups around the old selection close unless they hold the new one.
    for (QTreeWidgetItem* old = m_lastSelected; old != nullptr && old != item; old = old->parent()) {
        if (!isInside(item, old)) {
            old->setExpanded(false);
        }
    }
    if (isGroup(item)) {
        item->setExpanded(true);
    }
    m_lastSelected = item;
}

void LibraryTree::showGroupIcon(QTreeWidgetItem* item)
{
    if (isGroup(item)) {
        item->setIcon(0, item->isExpanded() ? m_expandedIcon : m_collapsedIcon);
    }
}

// Nothing beside the items: the expand buttons would open groups the selection does not, and a style sheet
// that hid them would cost the dialog's first showing more than the tree itself.
void LibraryTree::drawBranches(QPainter*, const QRect&, const QModelIndex&) const {}

void LibraryTree::mousePressEvent(QMouseEvent* event)
{
    if (itemAt(event->position().toPoint()) == nullptr) {
        clearSelection();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

// Esc lets the selection go, so that a command may act on the whole library; with nothing selected it passes
// on to the dialog, which closes. An item then stands current without being selected: Enter takes it as it
// is shown and passes on to the dialog, which chooses a book; ↑ or ↓ take it where they cannot move on, as in
// a library of one book. Without this both would do nothing at all. Enter also opens a group that ← closed,
// as → does, where it would otherwise do nothing.
void LibraryTree::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    QTreeWidgetItem* current = currentItem();
    if (key == Qt::Key_Escape && selectedItem() != nullptr) {
        clearSelection();
        return;
    }
    if ((key == Qt::Key_Right || key == Qt::Key_Left) && current != nullptr) {
        stepAcrossGroups(current, key == Qt::Key_Right);
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && current != nullptr && selectedItem() == nullptr) {
        select(current);
        event->ignore();
        return;
    }
    if (enter && current != nullptr && isGroup(current) && !current->isExpanded()) {
        current->setExpanded(true);
        return;
    }
    QTreeWidget::keyPressEvent(event);
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && currentItem() == current && current != nullptr &&
        selectedItem() == nullptr) {
        select(current);
    }
}

void LibraryTree::stepAcrossGroups(QTreeWidgetItem* item, bool inward)
{
    if (inward) {
        if (!isGroup(item)) {
            return;
        }
        if (!item->isExpanded()) {
            item->setExpanded(true);
        } else if (item->childCount() > 0) {
            setCurrentItem(item->child(0));
        }
        return;
    }
    if (isGroup(item) && item->isExpanded()) {
        item->setExpanded(false);
    } else if (item->parent() != nullptr) {
        setCurrentItem(item->parent());
    }
}

} // namespace sumire
