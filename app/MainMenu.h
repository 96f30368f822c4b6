#pragma once

#include <QKeySequence>

#include <map>

class QAction;
class QMenu;

namespace sumire {

class MainFrame;

// The main window's menu bar: ファイル, 編集 and 設定, with ヘルプ in the bar's right corner, each action named by its
// command's control id and triggering the window's slot of that name, and Backspace for 取り消し on the quiz screen.
class MainMenu {
public:
    enum Command {
        Exit = 40001,
        ChooseBook = 40002,
        EditQuestions = 40003,
        ChooseCondition = 40008,
        OpenSettings = 40009,
        ChooseFont = 40010,
        ShowHelp = 40011,
        ShowAbout = 40012,
        ImportWordList = 40013,
        ShowStatistics = 40014,
        ExportDeck = 40015,
        UndoMark = 40016,
    };

    // Builds the menus into `frame`'s menu bar. 学習の記録 and 取り消し start disabled, since no book is open yet.
    explicit MainMenu(MainFrame& frame);

    QAction* action(Command command) const { return m_actions.at(command); }

private:
    struct Item {
        Command command;
        const char* text;
        QKeySequence shortcut;
        void (MainFrame::*handler)();
    };

    // `menu`'s action for `item`, wired to the frame's handler.
    QAction* add(QMenu* menu, const Item& item);

    MainFrame& m_frame;
    std::map<int, QAction*> m_actions;
};

} // namespace sumire
