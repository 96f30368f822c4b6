#include "app/MainFrame.h"

#include "app/AnswerBar.h"
#include "app/QuizKeys.h"
#include "app/QuizPanel.h"
#include "book/EditBook.h"
#include "dialogs/AboutDialog.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/ConditionDialog.h"
#include "dialogs/DeckExport.h"
#include "dialogs/HelpWindow.h"
#include "dialogs/QuestionEditor.h"
#include "dialogs/RangeDialog.h"
#include "dialogs/SettingsSheet.h"
#include "dialogs/StatisticsLoader.h"
#include "dialogs/WordListImport.h"
#include "learning/LocalDay.h"
#include "library/Library.h"
#include "library/LibraryListing.h"
#include "library/ProgramFolder.h"
#include "platform/qt/DesktopUrlOpener.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/FontDialog.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/NoticeBox.h"
#include "platform/qt/ResourcePicture.h"
#include "platform/qt/ScreenFit.h"

#include <QFileInfo>
#include <QIcon>

namespace sumire {

namespace {

const QString kTitle = QStringLiteral("すみれ舎");

} // namespace

MainFrame::MainFrame(Settings& settings, std::string dataDirectory, QString programDirectory, QString programName)
    : m_settings(settings),
      m_dataDirectory(std::move(dataDirectory)),
      m_programDirectory(std::move(programDirectory)),
      m_programName(std::move(programName)),
      m_folder(ProgramFolder::holding(m_dataDirectory)),
      m_preferences(m_folder.preferencesFile()),
      m_places(m_preferences),
      m_session(m_notices),
      m_screen(new QuizScreen(settings, m_session, this)),
      m_menu(*this),
      m_record(m_folder.recordFile()),
      m_recorder(m_record, m_folder),
      m_review(Fsrs::kDefaultRetention, ReviewQueue::kDefaultNewPerDay, now)
{
    m_session.setRecorder(&m_recorder);
    m_preferences.load();
    makeReviewQueue();
    setWindowTitle(kTitle);
    // The 48-point picture only (with its drawing for twice the pixels): every top-level window sends its
    // icon's pixels to the display when it is made, and the larger picture cost the start 8 ms. Docks and
    // switchers that want it larger take sumire.png from the desktop entry.
    setWindowIcon(ResourcePicture::icon(QStringLiteral(":/images/sumire-48.png")));
    setCentralWidget(m_screen);
    new QuizKeys(this, &answerBar(),
                 {[this] { return m_screen->panelOf(m_session.lastShownSide()); },
                  [this] { return m_screen->scrolled(); }, [this] { m_screen->switchScrolled(); }});
    connect(&answerBar(), &AnswerBar::answerChecked, this, &MainFrame::onAnswerChecked, Qt::QueuedConnection);
    connect(&answerBar(), &AnswerBar::answerMarked, this, &MainFrame::onAnswerMarked, Qt::QueuedConnection);
    // Each panel's buttons act on the side it shows, which the direction decides.
    connect(&questionPanel(), &QuizPanel::soundRequested, this, [this] { playSound(m_session.firstSide()); });
    connect(&questionPanel(), &QuizPanel::urlRequested, this, [this] { openUrl(m_session.firstSide()); });
    connect(&answerPanel(), &QuizPanel::soundRequested, this, [this] { playSound(m_session.secondSide()); });
    connect(&answerPanel(), &QuizPanel::urlRequested, this, [this] { openUrl(m_session.secondSide()); });
    m_session.setDirection(m_preferences.direction());
    m_session.setSpeech(m_preferences.speaks(), m_preferences.speechSpeed());
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Placed by the program rather than left to the window manager, so that the book selection posted below
    // already knows where to stand centred on it.
    ScreenFit::resize(this, QSize(800, 600));
    ScreenFit::centre(this, nullptr);
    m_places.restore(this, WindowPlaces::kMain);
    FileDialog::rememberFoldersIn(&m_preferences);
    // The book selection opens as soon as the event loop runs, before the user does anything.
    QMetaObject::invokeMethod(this, &MainFrame::chooseBook, Qt::QueuedConnection);
}

// The book closes before the window goes, so that counts it cannot write back are still told.
MainFrame::~MainFrame()
{
    FileDialog::rememberFoldersIn(nullptr);
    m_session.close();
}

void MainFrame::requestClose()
{
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainFrame::setBookActive(bool active)
{
    if (!active) {
        m_review.clear();
        m_session.close();
        showQuestion();
        m_bookPath.clear();
        setWindowTitle(kTitle);
    }
    m_screen->setActive(active);
}

void MainFrame::showQuestion()
{
    action(UndoMark)->setEnabled(m_session.canUndo());
    m_screen->showQuestion(m_preferences.speaks());
}

// A quiz with nothing left to ask is no failure: the learner is told what the session did, under 復習 with the day
// of the next review.
void MainFrame::nextQuestion()
{
    try {
        m_session.next();
        showQuestion();
    } catch (const Error& error) {
        const bool done = error.is(Book::AllAsked);
        const std::string summary = !done ? ""
                                    : reviewing()
                                        ? m_session.summary(m_review.endMessage(book().range(), m_session.direction()))
                                        : m_session.summary();
        setBookActive(false);
        if (done) {
            MessageBox::information(this, QString::fromStdString(summary));
        } else {
            MessageBox::warning(this, error);
        }
    }
}

bool MainFrame::reviewing() const
{
    return book().condition().kind() == ConditionKind::Review;
}

void MainFrame::makeReviewQueue()
{
    m_review = ReviewQueue(m_preferences.retention() / 100.0, m_preferences.newPerDay(), now);
    m_session.book().setQueue(&m_review);
}

bool MainFrame::prepareReview()
{
    if (!reviewing() || !book().isOpen() || m_review.loaded()) {
        return true;
    }
    const std::optional<std::string> refusal =
        m_review.prepare(m_session.book(), m_record, m_bookKey, m_recorder.stopped());
    if (refusal) {
        refuseReview(*refusal);
    }
    return !refusal;
}

// Said once: the condition becomes one of the counts, which the learner chooses, 未正解 if none.
void MainFrame::refuseReview(const std::string& reason)
{
    m_review.clear();
    MessageBox::warning(this, QString::fromStdString(reason + "\n復習 (間隔反復) では出題できません。"
                                                              "他の出題条件を選んで下さい。"));
    ConditionDialog dialog(ConditionKind::NotYetRight, 0, true, this);
    dialog.withoutReview();
    if (dialog.exec() == QDialog::Accepted) {
        m_session.setCondition(dialog.kind(), dialog.threshold(), dialog.atMost());
    } else {
        m_session.setCondition(ConditionKind::NotYetRight, 0, true);
    }
}

// Without a book to ask, the quiz says so and builds no dialog: an empty library is how every first start looks.
void MainFrame::chooseBook()
{
    const std::string preselected = preselection();
    LibraryListing listing(Library(m_dataDirectory), preselected);
    if (!BookSelectDialog::offersQuiz(listing, this)) {
        return;
    }
    BookSelectDialog dialog(m_dataDirectory, this, std::move(listing));
    dialog.setPreselectPath(preselected);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    startQuiz(dialog.chosenPath(), dialog.chosenName());
}

std::string MainFrame::preselection() const
{
    if (!m_bookPath.empty()) {
        return m_bookPath;
    }
    const std::string last = m_preferences.lastBook();
    return last.empty() ? std::string() : m_dataDirectory + last;
}

void MainFrame::startQuiz(const std::string& path, const std::string& name)
{
    m_session.close();
    showQuestion();
    try {
        m_bookPath = path;
        m_bookKey = m_folder.bookKey(path);
        m_session.open(path);
        // Kept below the data directory, so that it holds when the program's folder moves.
        if (path.starts_with(m_dataDirectory)) {
            m_preferences.saveLastBook(path.substr(m_dataDirectory.size()));
        }
        setWindowTitle(kTitle + QStringLiteral("：") + QString::fromUtf8(name.data(), qsizetype(name.size())));
        setBookActive(true);
        const std::int32_t count = book().count();
        if (count >= 1) {
            RangeDialog range(0, count - 1, true, count, this);
            if (book().readOnly()) {
                range.keepCountsForSessionOnly();
            }
            range.exec();
            m_session.setRange(QuizRange{range.first(), range.last() - range.first() + 1, range.counting()});
        }
        prepareReview();
    } catch (const Error& error) {
        MessageBox::warning(this, error);
        setBookActive(false);
        return;
    }
    nextQuestion();
}

void MainFrame::onAnswerChecked()
{
    if (m_session.checkAnswer()) {
        m_screen->showAnswer();
    }
}

// The session records a counted mark, under 復習 with the schedule moved on in the same transaction. A record that
// cannot be kept is told once, and the quiz goes on without it.
void MainFrame::onAnswerMarked(bool right)
{
    ReviewQueue* review = reviewing() && m_review.loaded() ? &m_review : nullptr;
    m_recorder.setReview(review);
    if (const std::optional<QuizSession::Mark> mark = m_session.mark(right)) {
        if (mark->recordFault && review) {
            refuseReview(*mark->recordFault);
        } else if (mark->recordFault) {
            MessageBox::warning(this, QString::fromStdString(*mark->recordFault));
        } else if (!mark->counted && reviewing()) {
            m_review.answer(mark->index, m_session.direction(), mark->right, now(), false);
        }
        nextQuestion();
    }
}

// The mark taken back leaves its question asked again, as it was before the answer was checked.
void MainFrame::undoMark()
{
    try {
        const std::optional<QuizSession::Mark> mark = m_session.undo();
        if (!mark) {
            return;
        }
        showQuestion();
        if (mark->recordFault) {
            MessageBox::warning(this, QString::fromStdString(*mark->recordFault));
        }
    } catch (const Error& error) {
        setBookActive(false);
        MessageBox::warning(this, error);
    }
}

// The window reads the open book, or without one the book chosen for it, which a quiz that has ended leaves
// none; a question chosen in it opens in the editor, which needs the book to itself.
void MainFrame::showStatistics()
{
    if (!book().isOpen()) {
        showChosenStatistics();
        return;
    }
    const std::optional<std::int32_t> chosen = StatisticsLoader::run(
        m_session.book(), m_record, m_bookKey, ReviewScheduler(m_preferences.retention() / 100.0), this);
    if (chosen) {
        editAt(m_bookPath, *chosen);
    }
}

void MainFrame::showChosenStatistics()
{
    BookSelectDialog selection(m_dataDirectory, this);
    selection.setPreselectPath(preselection());
    if (selection.exec() != QDialog::Accepted) {
        return;
    }
    const std::string path = selection.chosenPath();
    std::optional<std::int32_t> chosen;
    {
        NoticeBox notices;
        EditBook read(notices);
        try {
            read.openForReading(path);
        } catch (const Book::Error& error) {
            MessageBox::warning(this, error);
            return;
        }
        chosen = StatisticsLoader::run(read, m_record, m_folder.bookKey(path),
                                       ReviewScheduler(m_preferences.retention() / 100.0), this);
    }
    if (chosen) {
        editAt(path, *chosen);
    }
}

void MainFrame::editAt(std::string path, std::int32_t index)
{
    const std::string name = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    setBookActive(false);
    QuestionEditor editor(m_settings, m_dataDirectory, this);
    editor.startAt(path, name, index);
    runEditor(editor);
}

void MainFrame::playSound(Question::Side side)
{
    try {
        if (!m_session.playSound(side)) {
            MessageBox::warning(this, QStringLiteral("音声データがありません"));
        }
    } catch (const Error& error) {
        MessageBox::warning(this, error);
    }
}

void MainFrame::openUrl(Question::Side side)
{
    try {
        const std::optional<UrlOpener::Result> result = m_session.openUrl(side);
        if (!result) {
            MessageBox::warning(this, QStringLiteral("URLが指定されていません"));
        } else if (*result != UrlOpener::Result::Opened) {
            MessageBox::warning(this, DesktopUrlOpener::failureMessage(*result, m_session.shown(side)->supple->url()));
        }
    } catch (const Supple::Error& error) {
        MessageBox::warning(this, error);
    }
}

// The editor needs the book's files to itself, so the quiz ends here whatever follows.
void MainFrame::editQuestions()
{
    setBookActive(false);
    QuestionEditor editor(m_settings, m_dataDirectory, this);
    runEditor(editor);
}

void MainFrame::runEditor(QuestionEditor& editor)
{
    m_places.restore(&editor, WindowPlaces::kEditor);
    editor.exec();
    m_places.keep(&editor, WindowPlaces::kEditor);
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    m_places.keep(this, WindowPlaces::kMain);
    QMainWindow::closeEvent(event);
}

// The import writes into a book, so the quiz ends here as it does for the editor.
void MainFrame::importWordList()
{
    setBookActive(false);
    WordListImport(m_dataDirectory, this).run();
}

// The quiz ends first, so that the counts it holds are in the book the deck is made from.
void MainFrame::exportDeck()
{
    setBookActive(false);
    DeckExport(m_dataDirectory, this).run();
}

void MainFrame::chooseCondition()
{
    const QuizCondition& current = book().condition();
    ConditionDialog dialog(current.kind(), current.threshold(), current.atMost(), this);
    if (book().isOpen() && (book().readOnly() || m_recorder.stopped())) {
        dialog.withoutReview();
    }
    if (dialog.exec() == QDialog::Accepted) {
        m_session.setCondition(dialog.kind(), dialog.threshold(), dialog.atMost());
        prepareReview();
    }
}

void MainFrame::chooseFont()
{
    if (const auto font = FontDialog::chooseFont(this, questionPanel().textFont())) {
        questionPanel().applyFont(*font);
        answerPanel().applyFont(*font);
    }
}

void MainFrame::openSettings()
{
    const bool spoke = m_preferences.speaks();
    SettingsSheet sheet(m_settings, m_preferences, this);
    sheet.exec();
    // A new retention schedules every question anew.
    if (sheet.reviewChanged()) {
        makeReviewQueue();
        prepareReview();
    }
    // A new direction holds from the next question on.
    m_session.setDirection(m_preferences.direction());
    m_session.setSpeech(m_preferences.speaks(), m_preferences.speechSpeed());
    // The sound buttons of sides that have only a text come or go.
    if (m_preferences.speaks() != spoke) {
        showQuestion();
    }
}

void MainFrame::showHelp()
{
    if (m_help == nullptr) {
        const QString file = HelpWindow::helpFile(m_programDirectory, m_programName);
        // A missing help file shows nothing, as it always has.
        if (!QFileInfo(file).isFile()) {
            return;
        }
        m_help = new HelpWindow(file, this);
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void MainFrame::showAbout()
{
    AboutDialog about(this);
    about.exec();
}

} // namespace sumire
