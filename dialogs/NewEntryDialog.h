#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sumire {

class Library;

// Asks for the name and kind of a new book or group and creates it on disk inside `parentPath`. It ends with OK
// only once the entry exists; a failed creation is shown and the dialog stays open for another name.
class NewEntryDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId { DialogId = 106, NameId = 1001, BookId = 1002, GroupId = 1003, CreateId = 1, CancelId = 2 };
    NewEntryDialog(const Library& library, std::string parentPath, bool isBook, QWidget* parent);

    // Valid after OK: the kind chosen when 作成 was pressed, the trimmed name (UTF-8) and the new entry's library
    // path (a book's index file, or a group's directory ending with "/").
    bool isBook() const { return m_isBook; }
    const std::string& entryName() const { return m_entryName; }
    const std::string& entryPath() const { return m_entryPath; }

private:
    void create();

    const Library& m_library;
    std::string m_parentPath;
    bool m_isBook;
    std::string m_entryName;
    std::string m_entryPath;
    QLineEdit* m_name;
    QRadioButton* m_book;
    QRadioButton* m_group;
    QPushButton* m_create;
};

} // namespace sumire
