#pragma once

#include "book/EditSession.h"

#include <QWidget>

#include <span>

class QPushButton;
class QTreeView;

namespace sumire {

class PictureButton;
class QuestionListModel;

// The right-hand column of the question editor: the book's questions listed with their counts, and the
// editor's buttons, laid out for the session's mode and its last edit. The buttons only ask.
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

private:
    void buildList();
    void layOut();

    QuestionListModel* m_model;
    QTreeView* m_list;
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
