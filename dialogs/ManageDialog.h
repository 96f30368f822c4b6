#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

namespace sumire {

class EditBook;
class QuestionListView;

// The dialog 問題管理, behind the password: resets the counts of chosen questions of the editor's book, or
// writes them out as a text file with their pictures and sounds beside it.
class ManageDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, which are their object names.
    enum ControlId {
        DialogId = 120,
        ListId = 1026,
        CloseId = 1,
        SelectAllId = 1066,
        ClearId = 1041,
        ResetId = 1067,
        ExportId = 1068
    };
    // An export of more questions than this shows its progress and can be cancelled.
    static constexpr std::size_t kQuietExport = 50;

    // The book is the question editor's, not owned.
    ManageDialog(EditBook& book, QWidget* parent);

    // Whether counts were reset, so the editor lists them anew.
    bool resetDone() const { return m_resetDone; }

private:
    std::vector<std::int32_t> selectedIndices() const;
    void resetCounts();
    void exportText();

    EditBook& m_book;
    bool m_resetDone = false;
    QuestionListView* m_list;
};

} // namespace sumire
