#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace sumire {

// The modeless search beside the book tree. Each press of 検索 sends one request with the direction and the
// trimmed, lower-cased name; the owner walks its tree. Hiding keeps the text and direction.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId { DialogId = 107, NameId = 1001, SearchId = 1, CancelId = 2, ForwardId = 1004, BackwardId = 1005 };
    explicit SearchDialog(QWidget* owner);

    // Shows the dialog afresh: an empty name, searching down.
    void restart();

signals:
    // Connected queued by the owner, so the search runs after this dialog's handler has returned.
    void searchRequested(bool forward, const QString& searchText);

private:
    void search();

    QLineEdit* m_name;
    QPushButton* m_search;
    QRadioButton* m_forward;
    QRadioButton* m_backward;
};

} // namespace sumire
