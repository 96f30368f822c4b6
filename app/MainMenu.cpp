/*
 * Fills the frame's menu bar from tables of items and wires each entry to a slot of the frame. The
 * constructor passes every item through add(), which makes the action, names it, sets its key and
 * connects it, and then files the result in m_actions under its command. action() reads that map
 * with at(), so a command that was never filed throws std::out_of_range. The menus own the
 * actions; the map only points at them.
 */
#include "app/MainMenu.h"

#include "app/MainFrame.h"
#include "platform/qt/NamedControl.h"

#include <QMenuBar>
#include <QShortcut>

#include <initializer_list>
#include <optional>

namespace sumire {

MainMenu::MainMenu(MainFrame& frame) : m_frame(frame)
{
    // An empty item is a separator.
    using Entry = std::optional<Item>;
    // The order of a table is the order on screen: ファイル gets three actions, a line, then 終了.
    const auto addMenu = [this](const QString& title, std::initializer_list<Entry> entries) {
        QMenu* menu = m_frame.menuBar()->addMenu(title);
        for (const Entry& entry : entries) {
            if (entry) {
                // A command listed twice would show twice, but only the later action could be
                // reached through the map.
                m_actions[entry->command] = add(menu, *entry);
            } else {
                menu->addSeparator();
            }
        }
    };
    addMenu(QStringLiteral("ファイル(&F)"),
            {Item{ChooseBook, "問題集選択(&B)\tCtrl+N", QKeySequence(Qt::CTRL | Qt::Key_N), &MainFrame::chooseBook},
             Item{ShowStatistics, "学習の記録(&R)...", {}, &MainFrame::showStatistics},
             Item{ExportDeck, "Anki 形式で書き出し(&A)...", {}, &MainFrame::exportDeck}, std::nullopt,
             Item{Exit, "終了(&X)", {}, &MainFrame::requestClose}});
    addMenu(
        QStringLiteral("編集(&E)"),
        {Item{UndoMark, "取り消し(&U)\tCtrl+Z", QKeySequence(Qt::CTRL | Qt::Key_Z), &MainFrame::undoMark}, std::nullopt,
         Item{EditQuestions, "問題の作成(&E)\tCtrl+E", QKeySequence(Qt::CTRL | Qt::Key_E), &MainFrame::editQuestions},
         Item{ImportWordList, "単語リストの取り込み(&I)...", {}, &MainFrame::importWordList}});
    addMenu(QStringLiteral("設定(&S)"), {Item{ChooseCondition, "出題条件(&D)\tCtrl+D",
                                              QKeySequence(Qt::CTRL | Qt::Key_D), &MainFrame::chooseCondition},
                                         std::nullopt, Item{ChooseFont, "表示フォント(&F)", {}, &MainFrame::chooseFont},
                                         Item{OpenSettings, "設定(&S)", {}, &MainFrame::openSettings}});
    // Help sits at the right end of the menu bar, in its own corner.
    auto* helpBar = new QMenuBar(m_frame.menuBar());
    // Built by hand because addMenu puts its menus into the frame's own bar, not into this one.
    QMenu* help = helpBar->addMenu(QStringLiteral("ヘルプ(&H)"));
    m_actions[ShowHelp] = add(help, {ShowHelp, "目次の表示(&H)", {}, &MainFrame::showHelp});
    help->addSeparator();
    m_actions[ShowAbout] = add(help, {ShowAbout, "バージョン情報(&A)", {}, &MainFrame::showAbout});
    m_frame.menuBar()->setCornerWidget(helpBar, Qt::TopRightCorner);
    // This has to follow the 編集 table: before it, operator[] would insert a null action here.
    m_actions[UndoMark]->setEnabled(false);
    // Backspace takes a mark back as well, on the quiz screen only: the menu's key is Ctrl+Z.
    QObject::connect(new QShortcut(Qt::Key_Backspace, &m_frame), &QShortcut::activated, m_actions[UndoMark],
                     &QAction::trigger);
}

QAction* MainMenu::add(QMenu* menu, const Item& item)
{
    QAction* action = menu->addAction(QString::fromUtf8(item.text));
    NamedControl::name(action, item.command);
    // The part of a text after the tab is only what the menu displays. The key itself is bound
    // here, so a change of key needs both edited.
    action->setShortcut(item.shortcut);
    QObject::connect(action, &QAction::triggered, &m_frame, item.handler);
    return action;
}

} // namespace sumire
