#pragma once

#include <QTreeView>

namespace sumire {

class QuestionListModel;

// A book's questions in a report view, as the question editor and the management dialog list them: the number
// and the counts in narrow columns, then the first line of each side's text, whole rows chosen at a time.
class QuestionListView : public QTreeView {
    Q_OBJECT
public:
    QuestionListView(QAbstractItemView::SelectionMode selection, QWidget* parent);

    QuestionListModel& questions() const { return *m_model; }
    // Selects `row` alone and scrolls it into view.
    void showRow(int row);

private:
    QuestionListModel* m_model;
};

} // namespace sumire
