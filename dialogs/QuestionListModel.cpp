/*
 * Feeds a view from a vector of rows, each with copied counts and, once asked for, the first lines
 * of both sides. Filling replaces all rows, while a single save only appends a row or forgets one
 * row's texts. The texts come through the lines source, which is given the row number as the
 * question's index, so the rows must stand in the book's order.
 */
#include "dialogs/QuestionListModel.h"

namespace sumire {

namespace {

bool isText(int column)
{
    return column == QuestionListModel::QuestionText || column == QuestionListModel::AnswerText;
}

QVariant alignment(int column)
{
    return QVariant::fromValue(isText(column) ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

QuestionListModel::QuestionListModel(QObject* parent) : QAbstractTableModel(parent) {}

void QuestionListModel::setLinesSource(LinesSource source)
{
    m_source = std::move(source);
}

void QuestionListModel::fill(std::span<const IndexRecord> records)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(records.size());
    for (const IndexRecord& record : records) {
        // No text is read here: the empty lines tell linesOf to fetch them later.
        m_rows.push_back(Row{record.rightCount, record.askedCount, std::nullopt});
    }
    endResetModel();
}

void QuestionListModel::appendNew()
{
    const int row = rowCount();
    // Qt wants the first and last new row: with 3 rows present, both are 3.
    beginInsertRows(QModelIndex(), row, row);
    m_rows.push_back(Row{0, 0, std::nullopt});
    endInsertRows();
}

// A row outside the list is ignored. The signal spans just the two text columns and makes an
// attached view ask for them again.
void QuestionListModel::forgetLines(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    m_rows[static_cast<std::size_t>(row)].lines.reset();
    emit dataChanged(index(row, QuestionText), index(row, AnswerText));
}

int QuestionListModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, which keeps the table flat even in a tree view.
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
        return alignment(index.column());
    }
    // The tooltip repeats a text that its column may cut short; the number and the counts have
    // none.
    if (role != Qt::DisplayRole && !(role == Qt::ToolTipRole && isText(index.column()))) {
        return {};
    }
    const Row& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case Number:
        return QString::number(index.row() + 1);
    case Right:
        return QString::number(row.right);
    case Asked:
        return QString::number(row.asked);
    case QuestionText:
        return linesOf(row, index.row()).first;
    case AnswerText:
        return linesOf(row, index.row()).second;
    default:
        return {};
    }
}

// The texts are kept in a mutable member, so that the const data() can fill it. An unreadable
// question is remembered by its notice and not tried again until its row is forgotten or the list
// refilled. The reference holds only until the rows change.
const std::pair<QString, QString>& QuestionListModel::linesOf(const Row& row, int index) const
{
    if (!row.lines) {
        const QuestionTexts::FirstLines lines = m_source ? m_source(index) : QuestionTexts::FirstLines{};
        row.lines.emplace(lines.unreadable ? QStringLiteral("（読み込めません）")
                                           : QString::fromStdString(lines.question),
                          QString::fromStdString(lines.answer));
    }
    return *row.lines;
}

QVariant QuestionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return alignment(section);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    static const QString titles[ColumnCount] = {QStringLiteral("番号"), QStringLiteral("正解"), QStringLiteral("出題"),
                                                QStringLiteral("問題"), QStringLiteral("答え")};
    return section >= 0 && section < ColumnCount ? titles[section] : QVariant();
}

} // namespace sumire
