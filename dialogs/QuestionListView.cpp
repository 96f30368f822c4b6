/*
 * Sets up a flat tree view over a model of its own, with narrow fixed columns for the numbers and
 * two stretching ones for the texts. The widths rely on the model's column order, in which the
 * texts come last.
 */
#include "dialogs/QuestionListView.h"

#include "dialogs/QuestionListModel.h"

#include <QHeaderView>

namespace sumire {

namespace {

constexpr int kCountWidth = 50;
constexpr int kNarrowestText = 60;

} // namespace

QuestionListView::QuestionListView(QAbstractItemView::SelectionMode selection, QWidget* parent)
    : QTreeView(parent),
      m_model(new QuestionListModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // One row's height then serves for all; measuring rows singly could read texts from the book
    // before they are drawn.
    setUniformRowHeights(true);
    setSelectionMode(selection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTextElideMode(Qt::ElideRight);
    QHeaderView* columns = header();
    columns->setSectionsMovable(false);
    // The two texts share the width the counts leave, so that both are in view without scrolling sideways.
    columns->setStretchLastSection(false);
    columns->setMinimumSectionSize(kCountWidth / 2);
    for (int column = 0; column < QuestionListModel::ColumnCount; ++column) {
        const bool count = column < QuestionListModel::QuestionText;
        columns->setSectionResizeMode(column, count ? QHeaderView::Fixed : QHeaderView::Stretch);
        if (count) {
            setColumnWidth(column, kCountWidth);
        }
    }
    // The three counts and two texts need 3 × 50 + 2 × 60 = 270 pixels, to which the frame, the
    // scroll bar and 2 spare pixels are added.
    setMinimumWidth(QuestionListModel::QuestionText * kCountWidth + 2 * kNarrowestText + frameWidth() * 2 +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
}

void QuestionListView::showRow(int row)
{
    const QModelIndex found = m_model->index(row, 0);
    setCurrentIndex(found);
    // Clears what else was selected, which matters when the view allows several rows.
    selectionModel()->select(found, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(found);
}

} // namespace sumire
