#pragma once

#include "library/Library.h"
#include "library/LibraryListing.h"
#include "platform/qt/NoticeBox.h"

#include <QDialog>

#include <optional>
#include <string>

class QTreeWidgetItem;

namespace sumire {

class LibraryTree;
class PictureButton;
class SearchDialog;

// The dialog 問題集選択: the library as a tree of groups and books, in which the user chooses a book and creates,
// deletes and searches for books and groups. The tree is listed afresh each time the dialog runs, from `listing`
// the first time when one is given, a group's books when the group is first opened or searched through.
class BookSelectDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId {
        DialogId = 102,
        TreeId = 1000,
        OkId = 1,
        CancelId = 2,
        CreateBookId = 40004,
        CreateGroupId = 40005,
        RemoveId = 40006,
        FindId = 40007
    };
    BookSelectDialog(std::string dataDirectory, QWidget* parent, std::optional<LibraryListing> listing = {});

    // Asked by the quiz before it builds the dialog: whether `listing` holds a book with questions; when it does
    // not, the warning that says so, over `owner`, and the dialog is never built nor shown.
    static bool offersQuiz(LibraryListing& listing, QWidget* owner);

    // The book (or group) to show selected when the dialog opens, matched ignoring the case of A to Z.
    void setPreselectPath(const std::string& indexPath);

    // Chooses a group instead of a book, for what goes into one: the selected group, the group of the selected
    // book, or the data directory itself when nothing is selected. chosenPath() then ends with "/".
    void setChoosesGroup(bool choosesGroup);

    int exec() override;

    // Valid after OK: the chosen book's index path and its display name, both UTF-8 as the file system has them.
    const std::string& chosenPath() const { return m_chosenPath; }
    const std::string& chosenName() const { return m_chosenName; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillTree();
    void selectionChanged();
    void createEntry(bool isBook);
    void deleteSelection();
    void deleteAll();
    void openSearch();
    void search(bool forward, const QString& searchText);
    void choose();
    void chooseGroup(QTreeWidgetItem* item);

    Library m_library;
    // What the learning record could not forget of a removal, told above the dialog.
    NoticeBox m_notices{this};
    std::string m_preselectPath;
    // What the tree shows; the one given is used by the first run only.
    std::optional<LibraryListing> m_listing;
    bool m_listingShown = false;
    std::string m_chosenPath;
    std::string m_chosenName;
    // Set by opening the search: its first request may find the item that is already selected.
    bool m_searchFresh = false;
    bool m_choosesGroup = false;
    LibraryTree* m_tree;
    PictureButton* m_ok;
    SearchDialog* m_search = nullptr;
};

} // namespace sumire
