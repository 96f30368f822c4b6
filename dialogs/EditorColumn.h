#pragma once

#include "book/EditSession.h"

#include <QWidget>

#include <span>

class QLineEdit;
class QPushButton;

namespace sumire {

class PictureButton;
class QuestionListModel;
class QuestionListView;

// The right-hand column of the question editor: a search over the questions' texts, the book's questions listed
// with their counts and texts, and the editor's buttons, laid out for the session's mode and its last edit. The
// buttons only ask.
class EditorColumn : public QWidget {
    Q_OBJECT

public:
    explicit EditorColumn(QWidget* parent);

    // The buttons of `mode`; a stored question cannot be opened until a row is chosen again.
    void showMode(EditSession::Mode mode, bool bookOpen);
    // Undo and save as an edit leaves them.
    void showEditState(EditSession::Mode mode, bool edited, bool canSave);
    void setBookLoaded(bool loaded);
    void fill(std::span<const IndexRecord> records);
    // A row for a question just added at the end.
    void appendNew();
    QuestionListModel& questions() const;
    // The list follows a question found: its row is selected and in view.
    void showFound(int row);
    // Ctrl+F: the search field, its text selected, when the list can be used.
    void focusSearch();
    // The row chosen in the list, or -1.
    int selectedRow() const;
    void focusChooseBook();

signals:
    void openRequested(int row);
    void saveRequested();
    // やり直し and キャンセル: leave what the fields hold.
    void leaveRequested();
    void deleteRequested();
    void chooseBookRequested();
    void statisticsRequested();
    void closeRequested();
    void manageRequested();
    // The next question (or the one before, going back) whose text holds `text`.
    void findRequested(const QString& text, bool forward);

private:
    void buildList();
    void buildSearch();
    void layOut();
    void setListEnabled(bool enabled);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QuestionListView* m_list;
    QLineEdit* m_search;
    QPushButton* m_findNext;
    QPushButton* m_findPrevious;
    QPushButton* m_openStored;
    QPushButton* m_saveNew;
    QPushButton* m_saveChange;
    QPushButton* m_undo;
    QPushButton* m_cancelChange;
    QPushButton* m_delete;
    QPushButton* m_chooseBook;
    QPushButton* m_statistics;
    PictureButton* m_manage;
    QPushButton* m_close;
};

} // namespace sumire
