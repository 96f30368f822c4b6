/*
 * Serves the question list to a Qt view as a flat, read-only table. The row's position is the
 * question's index, and the number shown is derived from it, not stored. Each change to m_rows is
 * bracketed by the model's begin and end calls, which keep attached views in step.
 */
#include "dialogs/QuestionListModel.h"

namespace sumire {

QuestionListModel::QuestionListModel(QObject* parent) : QAbstractTableModel(parent) {}

void QuestionListModel::fill(std::span<const IndexRecord> records)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(records.size());
    for (const IndexRecord& record : records) {
        m_rows.push_back(Counts{record.rightCount, record.askedCount});
    }
    endResetModel();
}

void QuestionListModel::appendNew()
{
    const int row = rowCount();
    // Must come before the vector grows and names the row to come: with 3 rows the new one is row
    // 3, shown as number 4.
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(Counts{0, 0});
    endInsertRows();
}

int QuestionListModel::rowCount(const QModelIndex& parent) const
{
    // In a table only the invalid root index has children; a valid parent is a cell and has none.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int QuestionListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuestionListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const Counts& counts = m_rows[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case Number:
        return QString::number(index.row() + 1);
    case Right:
        return QString::number(counts.right);
    case Asked:
        return QString::number(counts.asked);
    default:
        return {};
    }
}

QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    static const QString titles[ColumnCount] = {QStringLiteral("番号"), QStringLiteral("正解"), QStringLiteral("出題")};
    // A section outside the three columns gets no title rather than reading past the array.
    return section >= 0 && section < ColumnCount ? titles[section] : QVariant();
}

} // namespace sumire
