// Starts すみれ舎 as its main does, in a program folder of the benchmark's, and reports when the window
// is up: with no argument beyond the folder, at the first frame of the first dialog, which the main window
// follows behind (the book selection, or on an empty library the message that there is no book); with a
// book's name, when that book's first question is on screen (chosen in the book selection, whole range).
//
//   StartupBench --prepare FOLDER   makes FOLDER/DATA with the book "千問": 1,000 questions, each with a
//                                   640 × 480 picture on the question side
//   StartupBench --library FOLDER N makes FOLDER/DATA with N books of one question in 50 groups
//   StartupBench FOLDER [BOOK]      starts and reports "<wall clock ns> <resident KiB>"
#include "ShownClock.h"

#include "app/Application.h"
#include "app/MainFrame.h"
#include "app/QuizPanel.h"
#include "book/EditBook.h"
#include "content/Cp932.h"
#include "content/DeferredSoundPlayer.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/StatisticsLoader.h"
#include "interop/DeferredDeckPorter.h"
#include "library/Library.h"
#include "platform/qt/DesktopUrlOpener.h"
#include "platform/qt/DialogPlacement.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/ProgramStyle.h"
#include "platform/qt/QtTranslations.h"
#include "speech/DeferredSpeechEngine.h"

#include <QAbstractButton>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

sumire::Image photo()
{
    sumire::Image image;
    image.setHeader(sumire::BitmapInfo::create(640, 480, 24, 0));
    image.CreateBitmap();
    for (int y = 0; y < 480; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < 640 * 3; ++x) {
            row[x] = static_cast<std::uint8_t>((x * 7 + y * 13) ^ (x * y));
        }
    }
    return image;
}

int prepare(const std::string& folder)
{
    const std::string data = folder + "/DATA";
    ::mkdir(folder.c_str(), 0755);
    ::mkdir(data.c_str(), 0755);
    const sumire::Library library(data);
    sumire::EditBook book{sumire::NoticeSink::unheard()};
    book.open(library.createBook(library.dataDirectory(), "千問"));
    sumire::Question question;
    question.questionSide.image = std::make_unique<sumire::Image>(photo());
    question.questionSide.text = std::make_unique<sumire::Text>();
    question.answerSide.text = std::make_unique<sumire::Text>();
    for (int i = 1; i <= 1000; ++i) {
        question.questionSide.text->Set(sumire::Cp932::fromUtf8("写真 " + std::to_string(i)).c_str());
        question.answerSide.text->Set(sumire::Cp932::fromUtf8("答え " + std::to_string(i)).c_str());
        book.add(question);
    }
    book.close();
    return 0;
}

// Books named as people name them, in Japanese and in Latin letters, so that ordering them converts both.
int prepareLibrary(const std::string& folder, int books)
{
    const std::string data = folder + "/DATA";
    ::mkdir(folder.c_str(), 0755);
    ::mkdir(data.c_str(), 0755);
    const sumire::Library library(data);
    sumire::Question question;
    question.questionSide.text = std::make_unique<sumire::Text>();
    question.answerSide.text = std::make_unique<sumire::Text>();
    question.questionSide.text->Set(sumire::Cp932::fromUtf8("問題").c_str());
    question.answerSide.text->Set("answer");
    constexpr int kGroups = 50;
    for (int group = 0; group < kGroups; ++group) {
        library.createGroup(library.dataDirectory(), "単元" + std::to_string(group + 1));
    }
    for (int i = 0; i < books; ++i) {
        const std::string group = library.dataDirectory() + "単元" + std::to_string(i % kGroups + 1) + "/";
        const std::string name = (i % 2 == 0 ? "英単語 " : "Vocabulary ") + std::to_string(i);
        sumire::EditBook book{sumire::NoticeSink::unheard()};
        book.open(library.createBook(group, name));
        book.add(question);
        book.close();
    }
    return 0;
}

// Chooses `book` in the book selection and takes the range as offered.
void answerDialogs(const QString& book)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [book] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        if (auto* tree = modal->findChild<QTreeWidget*>(QString::number(sumire::BookSelectDialog::TreeId))) {
            const auto found = tree->findItems(book, Qt::MatchExactly | Qt::MatchRecursive);
            if (!found.isEmpty()) {
                tree->setCurrentItem(found.constFirst());
            }
        }
        // The book selection's OK and the range's 決定 are both the dialog's default button.
        if (auto* ok = modal->findChild<QAbstractButton*>(QString::number(sumire::BookSelectDialog::OkId))) {
            ok->click();
        }
    });
    timer->start();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--prepare") {
        return prepare(argv[2]);
    }
    if (argc == 4 && std::string(argv[1]) == "--library") {
        return prepareLibrary(argv[2], std::atoi(argv[3]));
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: StartupBench [--prepare] FOLDER [BOOK]\n");
        return 2;
    }
    // As the program's main starts, with its modules from the build.
    QApplication qt(argc, argv);
    const sumire::QtTranslations translations;
    sumire::ProgramStyle::install();
    sumire::JapaneseFonts::installSubstitutions();
    QApplication::setFont(sumire::JapaneseFonts::pointFont(9));
    const sumire::DialogPlacement placement;
    sumire::DeferredSoundPlayer player(SUMIRE_SOUND_MODULE);
    sumire::SoundPlayer::install(&player);
    sumire::DeferredSpeechEngine speech(SUMIRE_SPEECH_MODULE);
    sumire::SpeechEngine::install(&speech);
    sumire::DeferredDeckPorter decks(SUMIRE_DECKS_MODULE);
    sumire::DeckPorter::install(&decks);
    sumire::StatisticsLoader::setModulePath(SUMIRE_STATISTICS_MODULE);
    sumire::DesktopUrlOpener opener;
    sumire::Application application(argv[1], "sumire-startup-bench");
    if (!application.initInstance()) {
        return 1;
    }
    if (argc >= 3) {
        const QString book = QString::fromUtf8(argv[2]);
        answerDialogs(book);
        reportWhenShown([&] {
            const auto& panel = application.mainFrame()->questionPanel();
            const QWidget* image = panel.findChild<QWidget*>(QString::number(sumire::QuizPanel::ImageId));
            return image != nullptr && inFirstFrame(image);
        });
    } else {
        reportWhenShown([] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal != nullptr && inFirstFrame(modal);
        });
    }
    return QApplication::exec();
}
