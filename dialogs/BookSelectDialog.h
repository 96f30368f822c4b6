#pragma once

#include "library/Library.h"

#include <QDialog>
#include <QIcon>

#include <string>

class QTreeWidget;
class QTreeWidgetItem;

namespace sumire {

class PictureButton;
class SearchDialog;

// The dialog 問題集選択: the library as a tree of groups and books, in which the user chooses a book and creates,
// deletes and searches for books and groups. The tree is listed afresh each time the dialog runs.
class BookSelectDialog : public QDialog {
    Q_OBJECT
public:
    BookSelectDialog(std::string dataDirectory, QWidget* parent);

    // The book (or group) to show selected when the dialog opens, matched ignoring the case of A to Z.
    void setPreselectPath(const std::string& indexPath);
    // Set by the quiz: refuse, with a warning and without showing the dialog, when no book has questions.
    void setCheckQuestions(bool check);

    int exec() override;

    // Valid after OK: the chosen book's index path and its display name, both UTF-8 as the file system has them.
    const std::string& chosenPath() const { return m_chosenPath; }
    const std::string& chosenName() const { return m_chosenName; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTree();
    void addEntries(const std::vector<LibraryEntry>& entries, QTreeWidgetItem* parent);
    QTreeWidgetItem* makeItem(const LibraryEntry& entry);
    // Inserts `item` among the children of `parent` (the top level when null) where the library order puts it.
    void insertSorted(QTreeWidgetItem* parent, QTreeWidgetItem* item);
    QTreeWidgetItem* selectedItem() const;
    void select(QTreeWidgetItem* item);
    void selectionChanged();
    void updateGroupIcon(QTreeWidgetItem* item);
    void stepAcrossGroups(QTreeWidgetItem* item, bool inward);

    void createEntry(bool isBook);
    void deleteSelection();
    // Forgets the learning record of the book or group at `path`, just deleted.
    void forgetRecord(const std::string& path);
    void openSearch();
    void search(bool forward, const QString& searchText);
    void choose();

    Library m_library;
    std::string m_preselectPath;
    bool m_checkQuestions = false;
    std::string m_chosenPath;
    std::string m_chosenName;
    bool m_sawFilledBook = false;
    bool m_sawEmptyBook = false;
    // Set by opening the search: its first request may find the item that is already selected.
    bool m_searchFresh = false;
    // The item whose selection expanded it, collapsed again when the selection moves elsewhere.
    QTreeWidgetItem* m_lastSelected = nullptr;
    QTreeWidgetItem* m_preselected = nullptr;
    QIcon m_collapsedIcon;
    QIcon m_expandedIcon;
    QIcon m_filledIcon;
    QIcon m_emptyIcon;
    QTreeWidget* m_tree;
    PictureButton* m_ok;
    SearchDialog* m_search;
};

} // namespace sumire
