#pragma once

#include "library/LibraryEntry.h"
#include "library/LibraryListing.h"

#include <QIcon>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace sumire {

// The library as the book selection shows it: groups and books with their icons, one branch open at a time.
// Selecting a group opens it and closes the groups around the old selection that do not hold the new one;
// → opens a closed group, then steps into it, ← closes an open group, then steps out to the one around.
// Each item keeps its entry's exact name and path bytes. A group's items are made from the listing when the
// group first opens, or when a walk of the whole tree passes through it.
class LibraryTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit LibraryTree(QWidget* parent);

    // Shows the top level of `listing` afresh and selects the item of `preselected`, one of its entries at any
    // depth (null: the first item). The listing stays in use until the next fill. A click on the empty space
    // below the items, or Esc, lets the selection go.
    void fill(LibraryListing& listing, const LibraryEntry* preselected);
    // Adds `entry`, just made on disk, among the children of `parent` (the top level when null) where the
    // library order puts it, unless listing the parent's children now has shown it already.
    void insert(const LibraryEntry& entry, QTreeWidgetItem* parent);
    // Removes `item` and its children; the item that takes its place becomes the selection.
    void remove(QTreeWidgetItem* item);
    void removeAll();

    QTreeWidgetItem* selectedItem() const;
    // Selects `item`, opening the groups around it and scrolling it into view.
    void select(QTreeWidgetItem* item);
    // The next item whose name holds `searchText` (typed text, A to Z in lower case), in the walk of the whole
    // tree, each item before its children, down the list or up it; null when none does. It starts from the
    // selection, passing over it unless the search is `fresh` (the first since the search dialog opened), and
    // from the first or the last item of the whole tree when nothing is selected.
    QTreeWidgetItem* find(const QString& searchText, bool forward, bool fresh);

    static bool isGroup(const QTreeWidgetItem* item);
    static LibraryEntry entryOf(const QTreeWidgetItem* item);

protected:
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QTreeWidgetItem* makeItem(const LibraryEntry& entry) const;
    // Makes the items of `group`'s children unless they are made; nothing for a book.
    void showChildren(QTreeWidgetItem* group);
    // The item of the entry at exactly `path`, with the groups that lead to it shown.
    QTreeWidgetItem* itemOfPath(const std::string& path);
    // The walk of the whole tree, each item before its children, whether a group is expanded or not.
    QTreeWidgetItem* nextInOrder(QTreeWidgetItem* item);
    QTreeWidgetItem* previousInOrder(QTreeWidgetItem* item);
    QTreeWidgetItem* lastDescendant(QTreeWidgetItem* item);
    void openSelectedBranch();
    void showGroupIcon(QTreeWidgetItem* item);
    void stepAcrossGroups(QTreeWidgetItem* item, bool inward);

    // The item whose selection opened it, closed again when the selection moves elsewhere.
    QTreeWidgetItem* m_lastSelected = nullptr;
    LibraryListing* m_listing = nullptr;
    QIcon m_collapsedIcon;
    QIcon m_expandedIcon;
    QIcon m_filledIcon;
    QIcon m_emptyIcon;
};

} // namespace sumire
