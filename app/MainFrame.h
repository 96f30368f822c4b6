#pragma once

#include "app/MainMenu.h"
#include "app/QuizScreen.h"
#include "app/WindowPlaces.h"
#include "book/QuizSession.h"
#include "learning/AnswerRecorder.h"
#include "learning/LearningRecord.h"
#include "learning/ReviewQueue.h"
#include "library/Preferences.h"
#include "library/ProgramFolder.h"
#include "platform/qt/NoticeBox.h"

#include <QMainWindow>

#include <string>

namespace sumire {

class AnswerBar;
class HelpWindow;
class QuestionEditor;
class QuizPanel;
class Settings;

// The program's one top-level window: the quiz screen (QuizScreen) and the menu bar (MainMenu), whose commands it
// carries out. The quiz itself is its QuizSession,
// kept for the window's whole life so that a condition chosen once holds for every book opened later in the run: clicks
// and keys become the session's actions, and the screen shows the state they leave.
class MainFrame : public QMainWindow {
    Q_OBJECT

public:
    using Command = MainMenu::Command;
    using enum MainMenu::Command;
    static constexpr int kMinimumWidth = 450;
    static constexpr int kMinimumHeight = 400;

    // `dataDirectory` ends with "/"; `programDirectory` and `programName` find the help file.
    MainFrame(Settings& settings, std::string dataDirectory, QString programDirectory, QString programName);
    ~MainFrame() override;

    const QuizBook& book() const { return m_session.book(); }
    QuizPanel& questionPanel() { return m_screen->questionPanel(); }
    QuizPanel& answerPanel() { return m_screen->answerPanel(); }
    AnswerBar& answerBar() { return m_screen->answerBar(); }
    bool answerShown() const { return m_session.answerShown(); }
    const std::string& bookPath() const { return m_bookPath; }

    // The menu's action of `command`.
    QAction* action(Command command) const { return m_menu.action(command); }

    // Places the quiz screen's children in a client area of `width` × `height`.
    void layoutChildren(int width, int height) { m_screen->layoutChildren(width, height); }

public slots:
    void chooseBook();
    void editQuestions();
    void importWordList();
    void chooseCondition();
    void chooseFont();
    void openSettings();
    void showHelp();
    void showAbout();
    void showStatistics();
    void exportDeck();
    void undoMark();
    // A posted close request: the window closes once the menu's own handling has returned.
    void requestClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs the editor where it stood last, and keeps where it stands when it closes.
    void runEditor(QuestionEditor& editor);
    void showChosenStatistics();
    // Ends the quiz and opens the editor at question `index` of the book at `path`, a copy: the quiz forgets its own.
    void editAt(std::string path, std::int32_t index);
    // The book selection's preselection: the book open, else the one quizzed last.
    std::string preselection() const;
    void setBookActive(bool active);
    // Shows the session's question, or nothing, and its answer when that is shown.
    void showQuestion();
    void nextQuestion();
    void startQuiz(const std::string& path, const std::string& name);
    void onAnswerChecked();
    void onAnswerMarked(bool right);
    // Under 復習, the open book's schedule, loaded when it is not yet; false, with the condition changed to one
    // of the counts, when the book's answers cannot be recorded.
    bool prepareReview();
    void refuseReview(const std::string& reason);
    bool reviewing() const;
    void makeReviewQueue();
    void playSound(Question::Side side);
    void openUrl(Question::Side side);

    Settings& m_settings;
    std::string m_dataDirectory;
    QString m_programDirectory;
    QString m_programName;
    ProgramFolder m_folder;
    Preferences m_preferences;
    WindowPlaces m_places;
    // Before the session, which tells it what the book has to say until the session is gone.
    NoticeBox m_notices;
    QuizSession m_session;
    QuizScreen* m_screen;
    MainMenu m_menu;
    // Made when the help is first asked for, and kept open beside the quiz until the user closes it.
    HelpWindow* m_help = nullptr;
    std::string m_bookPath;
    // The open book's name in the learning record.
    std::string m_bookKey;
    // Opened with the first answer recorded or the first statistics shown, not at start.
    LearningRecord m_record;
    AnswerRecorder m_recorder;
    // The schedule of reviews of the open book, under 復習.
    ReviewQueue m_review;
};

} // namespace sumire
