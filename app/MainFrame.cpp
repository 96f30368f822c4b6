#include "app/MainFrame.h"

#include "app/AnswerBar.h"
#include "app/QuizKeys.h"
#include "app/QuizPanel.h"
#include "app/StatusLine.h"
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
#include "platform/qt/NamedControl.h"
#include "platform/qt/ScreenFit.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMenuBar>
#include <QShortcut>

namespace sumire {

namespace {

const QString kTitle = QStringLiteral("すみれ舎");

struct MenuItem {
    int command; // 0 for a separator
    const char* text;
    QKeySequence shortcut;
    void (MainFrame::*handler)();
};

// Each side of a question keeps its caption and colour on whichever panel shows it.
struct SideLook {
    QString caption;
    QColor colour;
};

SideLook lookOf(Question::Side side)
{
    return side == Question::Side::Question ? SideLook{QStringLiteral("問題"), QColor(200, 200, 255)}
                                            : SideLook{QStringLiteral("答え"), QColor(255, 200, 200)};
}

// The names under which the preferences keep where the windows stood.
constexpr const char* kMainPlace = "main";
constexpr const char* kEditorPlace = "editor";

QRect rectOf(const Preferences::Place& place)
{
    return QRect(place.x, place.y, place.width, place.height);
}

Preferences::Place placeOf(const QWidget* window)
{
    const QRect shown = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
    return Preferences::Place{shown.x(), shown.y(), shown.width(), shown.height()};
}

} // namespace

MainFrame::MainFrame(Settings& settings, std::string dataDirectory, QString programDirectory, QString programName)
    : m_settings(settings),
      m_dataDirectory(std::move(dataDirectory)),
      m_programDirectory(std::move(programDirectory)),
      m_programName(std::move(programName)),
      m_folder(ProgramFolder::holding(m_dataDirectory)),
      m_preferences(m_folder.preferencesFile()),
      m_screen(new QWidget(this)),
      m_questionPanel(
          new QuizPanel(lookOf(Question::Side::Question).caption, lookOf(Question::Side::Question).colour, m_screen)),
      m_answerPanel(
          new QuizPanel(lookOf(Question::Side::Answer).caption, lookOf(Question::Side::Answer).colour, m_screen)),
      m_bar(new AnswerBar(settings, m_screen)),
      m_statusLine(new StatusLine(m_screen)),
      m_session(m_notices),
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
    setWindowIcon(QIcon(QStringLiteral(":/images/sumire-48.png")));
    setCentralWidget(m_screen);
    m_screen->installEventFilter(this);
    m_answerPanel->hide();
    buildMenus();
    m_scrolled = m_questionPanel;
    new QuizKeys(this, m_bar,
                 {[this] { return panelOf(m_session.lastShownSide()); }, [this] { return m_scrolled; },
                  [this] { switchScrolled(); }});
    connect(m_bar, &AnswerBar::answerChecked, this, &MainFrame::onAnswerChecked, Qt::QueuedConnection);
    connect(m_bar, &AnswerBar::answerMarked, this, &MainFrame::onAnswerMarked, Qt::QueuedConnection);
    // Each panel's buttons act on the side it shows, which the direction decides.
    connect(m_questionPanel, &QuizPanel::soundRequested, this, [this] { playSound(m_session.firstSide()); });
    connect(m_questionPanel, &QuizPanel::urlRequested, this, [this] { openUrl(m_session.firstSide()); });
    connect(m_answerPanel, &QuizPanel::soundRequested, this, [this] { playSound(m_session.secondSide()); });
    connect(m_answerPanel, &QuizPanel::urlRequested, this, [this] { openUrl(m_session.secondSide()); });
    m_session.setDirection(m_preferences.direction());
    m_session.setSpeech(m_preferences.speaks(), m_preferences.speechSpeed());
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // Placed by the program rather than left to the window manager, so that the book selection posted below
    // already knows where to stand centred on it.
    ScreenFit::resize(this, QSize(800, 600));
    ScreenFit::centre(this, nullptr);
    if (const std::optional<Preferences::Place> place = m_preferences.place(kMainPlace)) {
        ScreenFit::restore(this, rectOf(*place));
    }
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

void MainFrame::buildMenus()
{
    const auto addAction = [this](QMenu* menu, const MenuItem& item) {
        QAction* action = menu->addAction(QString::fromUtf8(item.text));
        NamedControl::name(action, item.command);
        action->setShortcut(item.shortcut);
        connect(action, &QAction::triggered, this, item.handler);
        return action;
    };
    const auto addMenu = [this, addAction](const QString& title, std::initializer_list<MenuItem> items) {
        QMenu* menu = menuBar()->addMenu(title);
        for (const MenuItem& item : items) {
            if (item.command == 0) {
                menu->addSeparator();
            } else {
                m_actions[item.command] = addAction(menu, item);
            }
        }
    };
    addMenu(QStringLiteral("ファイル(&F)"),
            {{ChooseBook, "問題集選択(&B)\tCtrl+N", QKeySequence(Qt::CTRL | Qt::Key_N), &MainFrame::chooseBook},
             {ShowStatistics, "学習の記録(&R)...", {}, &MainFrame::showStatistics},
             {ExportDeck, "Anki 形式で書き出し(&A)...", {}, &MainFrame::exportDeck},
             {0, "", {}, nullptr},
             {Exit, "終了(&X)", {}, &MainFrame::requestClose}});
    addMenu(QStringLiteral("編集(&E)"),
            {{UndoMark, "取り消し(&U)\tCtrl+Z", QKeySequence(Qt::CTRL | Qt::Key_Z), &MainFrame::undoMark},
             {0, "", {}, nullptr},
             {EditQuestions, "問題の作成(&E)\tCtrl+E", QKeySequence(Qt::CTRL | Qt::Key_E), &MainFrame::editQuestions},
             {ImportWordList, "単語リストの取り込み(&I)...", {}, &MainFrame::importWordList}});
    addMenu(QStringLiteral("設定(&S)"),
            {{ChooseCondition, "出題条件(&D)\tCtrl+D", QKeySequence(Qt::CTRL | Qt::Key_D), &MainFrame::chooseCondition},
             {0, "", {}, nullptr},
             {ChooseFont, "表示フォント(&F)", {}, &MainFrame::chooseFont},
             {OpenSettings, "設定(&S)", {}, &MainFrame::openSettings}});
    // Help sits at the right end of the menu bar, in its own corner.
    auto* helpBar = new QMenuBar(menuBar());
    QMenu* help = helpBar->addMenu(QStringLiteral("ヘルプ(&H)"));
    m_actions[ShowHelp] = addAction(help, {ShowHelp, "目次の表示(&H)", {}, &MainFrame::showHelp});
    help->addSeparator();
    m_actions[ShowAbout] = addAction(help, {ShowAbout, "バージョン情報(&A)", {}, &MainFrame::showAbout});
    menuBar()->setCornerWidget(helpBar, Qt::TopRightCorner);
    m_actions[ShowStatistics]->setEnabled(false);
    m_actions[UndoMark]->setEnabled(false);
    // Backspace takes a mark back as well, on the quiz screen only: the menu's key is Ctrl+Z.
    connect(new QShortcut(Qt::Key_Backspace, this), &QShortcut::activated, m_actions[UndoMark], &QAction::trigger);
}

// A posted close request: the window closes once the menu's own handling has returned.
void MainFrame::requestClose()
{
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

QuizPanel* MainFrame::panelOf(Question::Side side) const
{
    return side == m_session.firstSide() ? m_questionPanel : m_answerPanel;
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_screen && event->type() == QEvent::Resize) {
        layoutChildren(m_screen->width(), m_screen->height());
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::layoutChildren(int width, int height)
{
    const int statusHeight = m_statusLine->height();
    const int barTop = std::max(0, height - AnswerBar::kHeight - statusHeight);
    m_bar->setGeometry(0, barTop, width, AnswerBar::kHeight);
    m_statusLine->setGeometry(0, barTop + AnswerBar::kHeight, width, statusHeight);
    if (m_session.answerShown()) {
        m_questionPanel->setGeometry(0, 0, width, barTop / 2);
        m_answerPanel->setGeometry(0, barTop / 2, width, barTop - barTop / 2);
    } else {
        m_questionPanel->setGeometry(0, 0, width, barTop);
    }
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
    m_questionPanel->setActive(active);
    m_answerPanel->setActive(active);
    m_bar->setActive(active);
    m_actions[ShowStatistics]->setEnabled(active);
}

void MainFrame::showQuestion()
{
    for (QuizPanel* panel : {m_questionPanel, m_answerPanel}) {
        const Question::Side side = panel == m_questionPanel ? m_session.firstSide() : m_session.secondSide();
        const SideLook look = lookOf(side);
        panel->setLook(look.caption, look.colour);
        panel->setContent(m_session.shown(side), m_preferences.speaks());
    }
    const bool answerShown = m_session.answerShown();
    m_actions[UndoMark]->setEnabled(m_session.canUndo());
    m_statusLine->setProgress(m_session.progress());
    m_bar->updateButtons(answerShown);
    layoutChildren(m_screen->width(), m_screen->height());
    m_answerPanel->setVisible(answerShown);
    m_scrolled = answerShown ? m_answerPanel : m_questionPanel;
    markScrolled();
}

void MainFrame::showAnswer()
{
    m_bar->updateButtons(true);
    layoutChildren(m_screen->width(), m_screen->height());
    m_answerPanel->setVisible(true);
    m_scrolled = m_answerPanel;
    markScrolled();
}

void MainFrame::switchScrolled()
{
    if (m_session.answerShown()) {
        m_scrolled = m_scrolled == m_questionPanel ? m_answerPanel : m_questionPanel;
        markScrolled();
    }
}

// Only with both panels shown is there a choice to mark.
void MainFrame::markScrolled()
{
    const bool both = m_session.answerShown();
    m_questionPanel->markScrolled(both && m_scrolled == m_questionPanel);
    m_answerPanel->markScrolled(both && m_scrolled == m_answerPanel);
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
                                        : m_session.summary(describe(error));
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
            m_preferences.setLastBook(path.substr(m_dataDirectory.size()));
            m_preferences.save();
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
        showAnswer();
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

// The window reads the open book; a question chosen in it opens in the editor, which needs the book to itself.
void MainFrame::showStatistics()
{
    if (!book().isOpen()) {
        return;
    }
    const std::optional<std::int32_t> chosen = StatisticsLoader::run(m_session.book(), m_record, m_bookKey, this);
    if (!chosen) {
        return;
    }
    const std::string path = m_bookPath;
    const std::string name = QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
    setBookActive(false);
    QuestionEditor editor(m_settings, m_dataDirectory, this);
    editor.startAt(path, name, *chosen);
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
    if (const std::optional<Preferences::Place> place = m_preferences.place(kEditorPlace)) {
        ScreenFit::restore(&editor, rectOf(*place));
    }
    editor.exec();
    m_preferences.setPlace(kEditorPlace, placeOf(&editor));
    m_preferences.save();
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    m_preferences.setPlace(kMainPlace, placeOf(this));
    m_preferences.save();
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
    if (const auto font = FontDialog::chooseFont(this, m_questionPanel->textFont())) {
        m_questionPanel->applyFont(*font);
        m_answerPanel->applyFont(*font);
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
