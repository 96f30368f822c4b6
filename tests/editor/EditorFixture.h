#pragma once

#include "book/EditBook.h"
#include "dialogs/QuestionEditor.h"
#include "library/Library.h"
#include "library/Settings.h"
#include "support/IndexFile.h"
#include "windowsupport/LibraryFixture.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace sumire::test {

// Types `text` into `widget` as the user does, each line break as the Enter key.
void typeLines(QWidget* widget, const QString& text);

// A data directory with books made through the core, and the question editor over it, driven by its controls.
class EditorFixture : public ::testing::Test, protected LibraryFixture {
protected:
    EditorFixture();
    ~EditorFixture() override;

    // Sets the counts of question `index` in the index file of a closed book.
    static void setCounts(const std::string& book, int index, std::uint32_t right, std::uint32_t asked);

    // Shows the editor; the book selection it opens at once chooses `book` (an unknown name cancels it).
    void openEditor(const QString& book);
    // Closes the editor as 閉じる does, so that the book's index is written.
    void closeEditor();
    // The question `index` of the closed book.
    static Question readQuestion(const std::string& book, int index);
    // Changes question `index` of the closed book through the core: `edit` sets its contents and change mask.
    static void changeQuestion(const std::string& book, int index, const std::function<void(EditQuestion&)>& edit);

    template <typename T = QWidget> T* at(int id) const;
    // Selects row `row` of the list and presses 問題編集.
    void openRow(int row);
    // The number and the two counts of list row `row`, as shown.
    QStringList row(int row) const;
    // The first lines of the question and the answer text that list row `row` shows.
    QStringList texts(int row) const;
    int rowCount() const;
    // Types into the text or URL field `id` as the user does, replacing what it held.
    void retypeField(int id, const QString& text);
    QString fieldText(int id) const;
    static QStringList shownTexts();

    Settings settings;
    std::unique_ptr<QuestionEditor> editor;
};

template <typename T> T* EditorFixture::at(int id) const
{
    T* found = editor->findChild<T*>(QString::number(id));
    if (found == nullptr) {
        ADD_FAILURE() << "no control " << id;
    }
    return found;
}

} // namespace sumire::test
