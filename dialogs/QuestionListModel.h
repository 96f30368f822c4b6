#pragma once

#include "book/IndexRecord.h"
#include "book/QuestionTexts.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace sumire {

// A list of a book's questions: one row per question, its number, its two counts and the first line of each
// side's text. It holds a copy of the counts as the list was last filled, so a book of thousands of questions is
// listed by one copy of its records; the texts are read from the book only for the rows drawn, once each.
class QuestionListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Right, Asked, QuestionText, AnswerText, ColumnCount };
    // Reads the first lines of question `index`.
    using LinesSource = std::function<QuestionTexts::FirstLines(std::int32_t index)>;

    explicit QuestionListModel(QObject* parent);

    void setLinesSource(LinesSource source);
    // Replaces the rows with one per record, in order.
    void fill(std::span<const IndexRecord> records);
    // Adds the row of a new question, whose counts are 0.
    void appendNew();
    // The texts of `row` changed: they are read again when next drawn.
    void forgetLines(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        std::uint32_t right;
        std::uint32_t asked;
        // As read, once drawn.
        mutable std::optional<std::pair<QString, QString>> lines;
    };

    const std::pair<QString, QString>& linesOf(const Row& row, int index) const;

    std::vector<Row> m_rows;
    LinesSource m_source;
};

} // namespace sumire
