#pragma once

#include "book/IndexRecord.h"

#include <QAbstractTableModel>

#include <span>
#include <vector>

namespace sumire {

// The question editor's list: one row per question, its number and its two counts. It holds a copy of the
// counts as the list was last filled, so a book of thousands of questions is listed by one copy of its records
// and drawn only where rows are in view.
class QuestionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Right, Asked, ColumnCount };

    explicit QuestionListModel(QObject* parent);

    // Replaces the rows with one per record, in order.
    void fill(std::span<const IndexRecord> records);
    // Adds the row of a new question, whose counts are 0.
    void appendNew();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Counts {
        std::uint32_t right;
        std::uint32_t asked;
    };

    std::vector<Counts> m_rows;
};

} // namespace sumire
