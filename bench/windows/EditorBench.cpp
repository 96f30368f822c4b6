// How long the question editor takes to list a large book, and to save a new question into it, against an
// empty book. Run by hand: EditorBench [QUESTIONS] (10,000 by default); it prints milliseconds.
//
// The list is timed from OK in the book selection to the list filled and drawn once; the save from the click
// on 問題保存 to the new row.
#include "book/EditBook.h"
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

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Returns the path of the new book's index. One question object serves for every add, with only
// its two texts set anew; with 0 questions the loop is skipped and the book stays empty.
std::string makeBook(const sumire::Library& library, const std::string& name, int questions)
{
    const std::string path = library.createBook(library.dataDirectory(), name);
    sumire::EditBook book;
    book.open(path);
    sumire::Question question;
    question.questionSide.text = std::make_unique<sumire::Text>();
    question.answerSide.text = std::make_unique<sumire::Text>();
    for (int i = 1; i <= questions; ++i) {
        question.questionSide.text->Set(("question " + std::to_string(i)).c_str());
        question.answerSide.text->Set(("answer " + std::to_string(i)).c_str());
        book.add(question);
    }
    book.close();
    return path;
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
    auto* list = editor.findChild<QTreeView*>(QStringLiteral("1026"));
    // exec() blocks until the editor closes, so the steps are driven from a timer started before
    // it. With interval 0 it fires whenever the event loop is idle, also in the loop of a modal
    // dialog over the editor.
    auto* timer = new QTimer(&editor);
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal->objectName() != QStringLiteral("102")) {
            return;
        }
        // Stopped before the click, so that the steps run once for each editor.
        timer->stop();
        auto* tree = modal->findChild<QTreeWidget*>(QStringLiteral("1000"));
        tree->setCurrentItem(tree->findItems(book, Qt::MatchExactly).constFirst());
        clock.start();
        modal->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
        // Queued, so that the click is dealt with before the list is looked at. The captured
        // locals outlive this step because measure() is still inside exec().
        QTimer::singleShot(0, &editor, [&] {
            // Renders the list at once, without waiting for a paint event, so the drawing counts
            // in the time.
            list->grab();
            // Nanoseconds to milliseconds: 2,500,000 becomes 2.5.
            times.listMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            editor.findChild<QPlainTextEdit*>(QStringLiteral("1027"))->insertPlainText(QStringLiteral("問"));
            editor.findChild<QPlainTextEdit*>(QStringLiteral("1028"))->insertPlainText(QStringLiteral("答"));
            const int rows = list->model()->rowCount();
            // Restarted only after the texts are entered and the rows counted, which keeps both
            // out of the save time.
            clock.restart();
            editor.findChild<QAbstractButton*>(QStringLiteral("1042"))->click();
            times.saveMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            // A save that was refused could otherwise pass for a fast one.
            if (list->model()->rowCount() != rows + 1) {
                std::fprintf(stderr, "the question was not saved\n");
            }
            // Closes the editor, which lets exec() return.
            editor.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
        });
    });
    timer->start();
    editor.exec();
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0, and the large book is then empty too.
    const int questions = argc > 1 ? std::atoi(argv[1]) : 10000;
    QApplication qt(argc, argv);
    sumire::JapaneseFonts::installSubstitutions();
    sumire::MessageBox::setTestMode(true);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sumire-editor-bench";
    // Clears what an interrupted run left behind, so both books are made afresh.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "DATA");
    const std::string data = (folder / "DATA").string() + "/";
    const sumire::Library library(data);
    makeBook(library, "empty", 0);
    makeBook(library, "large", questions);
    const sumire::Settings settings;

    // Each measurement adds a question to its book, so a second one on the same book would no
    // longer start from the stated size.
    const Times empty = measure(settings, data, QStringLiteral("empty"));
    const Times large = measure(settings, data, QStringLiteral("large"));
    std::printf("list of %d questions: %.1f ms (empty book %.1f ms)\n", questions, large.listMs, empty.listMs);
    std::printf("save a new question: %.1f ms into %d questions, %.1f ms into an empty book\n", large.saveMs, questions,
                empty.saveMs);
    std::filesystem::remove_all(folder);
    return 0;
}
