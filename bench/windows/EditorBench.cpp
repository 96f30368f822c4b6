// How long the question editor takes to list a large book, and to save a new question into it, against an
// empty book. Run by hand: EditorBench [QUESTIONS] (10,000 by default); it prints milliseconds.
//
// The list is timed from OK in the book selection to the list filled and drawn once; the save from the click
// on 問題保存 to the new row.
#include "book/EditBook.h"
#include "book/QuestionAppender.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/QuestionEditor.h"
#include "library/Library.h"
#include "library/Settings.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

std::string makeBook(const sumire::Library& library, const std::string& name, int questions)
{
    const std::string path = library.createBook(library.dataDirectory(), name);
    sumire::EditBook book{sumire::NoticeSink::unheard()};
    book.open(path);
    sumire::Question question;
    question.questionSide.text = std::make_unique<sumire::Text>();
    question.answerSide.text = std::make_unique<sumire::Text>();
    // One edit for all, as a word list goes in: one add at a time flushes the files thousands of times over.
    sumire::QuestionAppender appender(book);
    for (int i = 1; i <= questions; ++i) {
        question.questionSide.text->Set(("question " + std::to_string(i)).c_str());
        question.answerSide.text->Set(("answer " + std::to_string(i)).c_str());
        appender.add(question);
    }
    appender.commit();
    book.close();
    return path;
}

// The control `id` of `window`.
template <typename T> T* control(const QWidget& window, int id)
{
    return window.findChild<T*>(QString::number(id));
}

// Both figures stay 0 until the steps queued in measure() have run.
struct Times {
    double listMs = 0;
    double saveMs = 0;
};

// Opens the editor on `book`, saves one question into it and closes it.
Times measure(const sumire::Settings& settings, const std::string& data, const QString& book)
{
    Times times;
    QElapsedTimer clock;
    sumire::QuestionEditor editor(settings, data, nullptr);
    using Id = sumire::QuestionEditor::ControlId;
    auto* list = control<QTreeView>(editor, Id::ListId);
    auto* timer = new QTimer(&editor);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->objectName() != QString::number(sumire::BookSelectDialog::DialogId)) {
            return;
        }
        timer->stop();
        auto* tree = modal->findChild<QTreeWidget*>(QString::number(sumire::BookSelectDialog::TreeId));
        tree->setCurrentItem(tree->findItems(book, Qt::MatchExactly).constFirst());
        clock.start();
        modal->findChild<QAbstractButton*>(QString::number(sumire::BookSelectDialog::OkId))->click();
        QTimer::singleShot(0, &editor, [&] {
            list->grab();
            times.listMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            control<QPlainTextEdit>(editor, Id::QuestionTextId)->insertPlainText(QStringLiteral("問"));
            control<QPlainTextEdit>(editor, Id::AnswerTextId)->insertPlainText(QStringLiteral("答"));
            const int rows = list->model()->rowCount();
            clock.restart();
            control<QAbstractButton>(editor, Id::SaveNewId)->click();
            times.saveMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            if (list->model()->rowCount() != rows + 1) {
                std::fprintf(stderr, "the question was not saved\n");
            }
            control<QAbstractButton>(editor, Id::CloseId)->click();
        });
    });
    timer->start();
    editor.exec();
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    // A full book takes no new question, and the save would only be refused: the large book keeps room for one.
    const int questions = std::min(argc > 1 ? std::atoi(argv[1]) : 10000, sumire::Book::kMaxQuestions - 1);
    QApplication qt(argc, argv);
    sumire::JapaneseFonts::installSubstitutions();
    sumire::MessageBox::setTestMode(true);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sumire-editor-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "DATA");
    const std::string data = (folder / "DATA").string() + "/";
    const sumire::Library library(data);
    makeBook(library, "empty", 0);
    makeBook(library, "large", questions);
    const sumire::Settings settings;

    const Times empty = measure(settings, data, QStringLiteral("empty"));
    const Times large = measure(settings, data, QStringLiteral("large"));
    std::printf("list of %d questions: %.1f ms (empty book %.1f ms)\n", questions, large.listMs, empty.listMs);
    std::printf("save a new question: %.1f ms into %d questions, %.1f ms into an empty book\n", large.saveMs, questions,
                empty.saveMs);
    std::filesystem::remove_all(folder);
    return 0;
}
