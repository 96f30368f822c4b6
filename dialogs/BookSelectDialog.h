#pragma once

#include "library/Library.h"

#include <QDialog>

#include <string>

namespace sumire {

class LibraryTree;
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

private:
    // Lists the library afresh; false, with the warning shown, when the quiz needs a book with questions and
    // there is none.
    bool fillTree();
    void selectionChanged();
    void createEntry(bool isBook);
    void deleteSelection();
    void deleteAll();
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
    // Set by opening the search: its first request may find the item that is already selected.
    bool m_searchFresh = false;
    LibraryTree* m_tree;
    PictureButton* m_ok;
    SearchDialog* m_search;
};

} // namespace sumire
