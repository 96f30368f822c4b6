// How long the quiz screen takes from the key that marks an answer to the next question painted, each question
// showing a 640 x 480 picture, against libjpeg decoding that picture's stored bytes alone. The two are timed in
// turn, round by round; the goal is the decode times 1.2 plus one frame (16 ms). Run by hand on a Release build,
// offscreen or on a display:
//   QT_QPA_PLATFORM=offscreen QuizKeyBench [ROUNDS]      (101 rounds by default)
//
// The quiz keys are shortcuts of the main window, which answer only while it is the active window. Nothing
// activates a window offscreen, nor on an X display without a window manager, so the benchmark activates it
// as a window manager would before the first key. The book is open before its range dialog is answered, so the
// dialogs are answered until a question is shown; and every wait gives up after a while, naming what it waited
// for, rather than hanging.
#include "app/MainFrame.h"
#include "app/QuizPanel.h"
#include "bench/DirectJpeg.h"
#include "bench/StoredPicture.h"
#include "book/CompanionPaths.h"
#include "book/EditBook.h"
#include "content/Cp932.h"
#include "dialogs/BookSelectDialog.h"
#include "library/Library.h"
#include "library/Settings.h"
#include "platform/posix/File.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// A right answer takes its question out of the quiz's first condition, so the book holds more questions than the
// rounds marked right.
constexpr int kQuestions = 128;
constexpr double kFrameMs = 16;
constexpr double kGoalFactor = 1.2;

// Runs the event loop until `done` holds; ends the program, naming `what`, when it does not within 20 s. The
// deadline is a timer, so that it fires in a dialog's own loop as well, should one be left open.
void waitFor(const char* what, const std::function<bool()>& done)
{
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [what] {
        std::fprintf(stderr, "gave up waiting for %s\n", what);
        std::_Exit(1);
    });
    deadline.start(20000);
    while (!done()) {
        QCoreApplication::processEvents();
    }
}

// A book of `kQuestions` questions, each with the same picture on its question side; returns the stored JPEG
// bytes of that picture.
Bytes makeBook(const sumire::Library& library)
{
    const std::string index = library.createBook(library.dataDirectory(), "写真");
    sumire::EditBook book{sumire::NoticeSink::unheard()};
    book.open(index);
    sumire::Question question;
    question.questionSide.image = sumire::bench::photograph();
    question.questionSide.text = std::make_unique<sumire::Text>();
    question.answerSide.text = std::make_unique<sumire::Text>();
    for (int i = 1; i <= kQuestions; ++i) {
        question.questionSide.text->Set(sumire::Cp932::fromUtf8("写真 " + std::to_string(i)).c_str());
        question.answerSide.text->Set(sumire::Cp932::fromUtf8("答え " + std::to_string(i)).c_str());
        book.add(question);
    }
    const std::uint32_t imageAt = book.records()[0].questionImage;
    book.close();
    sumire::File images(sumire::companionPaths(index)[1], sumire::File::Mode::Read);
    Bytes bytes(images.length());
    images.read(bytes.data(), bytes.size());
    return sumire::bench::storedJpeg(bytes, imageAt);
}

// Chooses the book in the book selection and takes the range as offered, until `stop` holds. The book is open
// before the range dialog comes, so `stop` must hold only once a question is shown: its picture, since every
// question of the benchmark's book has one.
void answerDialogs(const std::function<bool()>& stop)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, stop] {
        if (stop()) {
            timer->deleteLater();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        if (auto* tree = modal->findChild<QTreeWidget*>(QString::number(sumire::BookSelectDialog::TreeId))) {
            const auto found = tree->findItems(QStringLiteral("写真"), Qt::MatchExactly | Qt::MatchRecursive);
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

// Notes every paint of the watched widget.
// Paints of the question panel's picture, which the panel makes only when it is first shown: watched for
// across the application, the view found by its id when a paint comes.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(const QWidget& panel) : m_panel(panel) { qApp->installEventFilter(this); }

    bool painted = false;

    const QWidget* image() const
    {
        return m_panel.findChild<const QWidget*>(QString::number(sumire::QuizPanel::ImageId));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        painted = painted || (event->type() == QEvent::Paint && watched == image());
        return false;
    }

private:
    const QWidget& m_panel;
};

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = std::min(argc > 1 ? std::max(1, std::atoi(argv[1])) : 101, kQuestions - 1);
    QApplication qt(argc, argv);
    sumire::JapaneseFonts::installSubstitutions();
    QApplication::setFont(sumire::JapaneseFonts::pointFont(9));
    sumire::MessageBox::setTestMode(true);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sumire-quiz-key-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "DATA");
    const std::string data = (folder / "DATA").string() + "/";
    const Bytes jpeg = makeBook(sumire::Library(data));

    sumire::Settings settings;
    sumire::MainFrame frame(settings, data, QString::fromStdString(folder.string()), QStringLiteral("sumire"));
    PaintWatch watch(frame.questionPanel());
    answerDialogs([&] { return watch.image() != nullptr && watch.image()->isVisible(); });
    frame.show();
    waitFor("the first question's picture", [&] { return frame.book().isOpen() && watch.painted; });
    QApplication::setActiveWindow(&frame);
    waitFor("the main window to be active", [&] { return QApplication::activeWindow() == &frame; });

    std::vector<double> keyMs;
    std::vector<double> decodeMs;
    std::vector<double> ratios;
    Bytes rgb;
    for (int i = 0; i < rounds; ++i) {
        QTest::keyClick(&frame, Qt::Key_Space);
        waitFor("the answer after Space", [&] { return frame.answerShown(); });
        watch.painted = false;
        const auto start = Clock::now();
        QTest::keyClick(&frame, Qt::Key_Left);
        waitFor("the next question's picture after ←", [&] { return !frame.answerShown() && watch.painted; });
        keyMs.push_back(millisecondsSince(start));

        const auto decodeStart = Clock::now();
        sumire::bench::decodeDirectly(jpeg, rgb);
        decodeMs.push_back(millisecondsSince(decodeStart));
        ratios.push_back(keyMs.back() / decodeMs.back());
    }
    if (!sumire::MessageBox::history().empty()) {
        std::fprintf(stderr, "the quiz said: %s\n", sumire::MessageBox::history().front().text.toUtf8().constData());
        return 1;
    }
    const double key = median(keyMs);
    const double decode = median(decodeMs);
    const double goal = kGoalFactor * decode + kFrameMs;
    std::printf(
        "← (right) to the next question painted: %.2f ms (median of %d) | libjpeg decodes its picture: %.2f ms | "
        "ratio %.2f | goal <= %.2f ms (%.1f x the decode + %.0f ms) %s\n",
        key, rounds, decode, median(ratios), goal, kGoalFactor, kFrameMs, key <= goal ? "met" : "MISSED");
    std::filesystem::remove_all(folder);
    return 0;
}
