/*
 * Drives the question editor through its controls and reaches the book files behind it through the
 * core, so that a test can prepare a book, act as the user and compare what is stored with what is
 * shown. Helpers that go through at() need openEditor() first, since they search the widget held
 * in `editor`. Those that take a book's path open or rewrite the files themselves and are meant
 * for a book the editor does not have open, so closeEditor() comes before them. The message
 * history is shared by all tests in the process and is therefore cleared at both ends.
 */
#include "EditorFixture.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/QuestionListModel.h"

#include "content/Cp932.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "support/Contents.h"
#include "windowsupport/Controls.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeView>

namespace sumire::test {

EditorFixture::EditorFixture()
{
    MessageBox::clearHistory();
    FileDialog::resetTestHooks();
}

EditorFixture::~EditorFixture()
{
    // The editor goes first, while the settings and the data directory still exist and before the
    // history is cleared, so that a message shown as it is destroyed does not reach the next test.
    editor.reset();
    MessageBox::clearHistory();
}

void EditorFixture::setCounts(const std::string& book, int index, std::uint32_t right, std::uint32_t asked)
{
    // The index is read whole and written back whole: only the two counts of one record change.
    // `index` counts from 0 and must be below the number of records, as nothing checks it here.
    std::vector<IndexRecord> records = readIndex(book);
    records[static_cast<std::size_t>(index)].rightCount = right;
    records[static_cast<std::size_t>(index)].askedCount = asked;
    Bytes bytes(records.size() * IndexRecord::kSize);
    IndexRecord::encode(records, bytes);
    writeFile(book, bytes);
}

void EditorFixture::openEditor(const QString& book)
{
    // The handler has to be waiting before the editor exists, because the editor asks for a book
    // as soon as the event loop runs.
    onNextModal([book](QWidget* dialog) {
        if (selectInBookSelection(dialog, book)) {
            click(control(dialog, BookSelectDialog::OkId));
        }
    });
    editor = std::make_unique<QuestionEditor>(settings, data, nullptr);
    editor->show();
    // The selection runs from the event loop; it is over when no modal dialog is left.
    QTest::qWait(0);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    // One more round of events lets the editor finish what the closing selection left queued
    // before a test touches its controls.
    QCoreApplication::processEvents();
}

void EditorFixture::closeEditor()
{
    click(at(QuestionEditor::CloseId));
    // Closing only hides the window; the object stays in `editor` until the next openEditor() or
    // the end of the test.
    ASSERT_FALSE(editor->isVisible());
}

Question EditorFixture::readQuestion(const std::string& book, int index)
{
    EditBook opened{NoticeSink::unheard()};
    opened.open(book);
    Question question;
    opened.readQuestion(index, question);
    return question;
}

void EditorFixture::changeQuestion(const std::string& book, int index, const std::function<void(EditQuestion&)>& edit)
{
    EditBook opened{NoticeSink::unheard()};
    opened.open(book);
    // select() hands out the question that change() then stores, so `edit` must work on that
    // reference in between.
    edit(opened.select(index));
    opened.change();
}

void EditorFixture::openRow(int row)
{
    auto* list = at<QTreeView>(QuestionEditor::ListId);
    // Any earlier selection is replaced, and Rows widens the one index in column 0 to the whole
    // row, so the button acts on exactly this row.
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    click(at(QuestionEditor::OpenStoredId));
}

QStringList EditorFixture::row(int row) const
{
    const QAbstractItemModel* model = at<QTreeView>(QuestionEditor::ListId)->model();
    QStringList cells;
    // The bound is the column of the question text, so the result holds just the columns before it
    // and depends on their order in the model.
    for (int column = 0; column < QuestionListModel::QuestionText; ++column) {
        cells << model->index(row, column).data().toString();
    }
    return cells;
}

QStringList EditorFixture::texts(int row) const
{
    const QAbstractItemModel* model = at<QTreeView>(QuestionEditor::ListId)->model();
    return {model->index(row, QuestionListModel::QuestionText).data().toString(),
            model->index(row, QuestionListModel::AnswerText).data().toString()};
}

int EditorFixture::rowCount() const
{
    return at<QTreeView>(QuestionEditor::ListId)->model()->rowCount();
}

void EditorFixture::retypeField(int id, const QString& text)
{
    // The old content is emptied first and the new text typed line by line, so that a line break
    // arrives as a key press.
    retype(at(id), QString());
    typeLines(at(id), text);
}

void typeLines(QWidget* widget, const QString& text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Return goes between lines only: "a\nb" is a, Return, b. A text ending in a line break ends
    // with Return, and an empty text presses none.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            QTest::keyClick(widget, Qt::Key_Return);
        }
        type(widget, lines[i]);
    }
}

QString EditorFixture::fieldText(int id) const
{
    QWidget* field = at(id);
    if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
        return text->toPlainText();
    }
    // What is not a QPlainTextEdit is taken to be a QLineEdit, so `id` must name one of these two
    // kinds.
    return qobject_cast<QLineEdit*>(field)->text();
}

QStringList EditorFixture::shownTexts()
{
    QStringList texts;
    for (const MessageBox::Shown& shown : MessageBox::history()) {
        texts << shown.text;
    }
    return texts;
}

} // namespace sumire::test
