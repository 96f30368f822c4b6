#include "dialogs/ManageDialog.h"

#include "book/EditBook.h"
#include "book/QuestionTexts.h"
#include "book/TextExport.h"
#include "dialogs/QuestionListModel.h"
#include "dialogs/QuestionListView.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/NamedControl.h"
#include "platform/qt/NoticeBox.h"
#include "platform/qt/ScreenFit.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace sumire {

ManageDialog::ManageDialog(EditBook& book, QWidget* parent)
    : QDialog(parent),
      m_book(book),
      m_list(new QuestionListView(QAbstractItemView::ExtendedSelection, this))
{
    setObjectName(QString::number(DialogId));
    setWindowTitle(QStringLiteral("問題管理"));
    setFont(JapaneseFonts::pointFont(9));
    const DialogUnits units(font());

    m_list->setObjectName(QString::number(ListId));
    m_list->questions().setLinesSource([this](std::int32_t index) { return QuestionTexts::firstLines(m_book, index); });
    m_list->questions().fill(book.records());

    auto* close = NamedControl::button(QStringLiteral("閉じる(&C)"), CloseId, this);
    close->setDefault(true);
    auto* all = NamedControl::button(QStringLiteral("全選択"), SelectAllId, this);
    auto* none = NamedControl::button(QStringLiteral("クリア"), ClearId, this);
    auto* reset = NamedControl::button(QStringLiteral("出題カウントをリセット(&R)"), ResetId, this);
    auto* exportButton = NamedControl::button(QStringLiteral("問題をテキストで出力(&O)"), ExportId, this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(all, &QPushButton::clicked, m_list, &QAbstractItemView::selectAll);
    connect(none, &QPushButton::clicked, m_list, &QAbstractItemView::clearSelection);
    connect(reset, &QPushButton::clicked, this, &ManageDialog::resetCounts);
    connect(exportButton, &QPushButton::clicked, this, &ManageDialog::exportText);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("問題番号："), this), 0, 0);
    layout->addWidget(m_list, 1, 0, 5, 1);
    layout->addWidget(all, 1, 1);
    layout->addWidget(none, 2, 1);
    layout->addWidget(reset, 3, 1);
    layout->addWidget(exportButton, 4, 1);
    layout->addWidget(close, 6, 1);
    layout->setRowStretch(5, 1);
    // Wider than the numbers alone needed, so that the list shows the questions' texts beside them.
    ScreenFit::resize(this, units.size(300, 150).expandedTo(sizeHint()));
}

std::vector<std::int32_t> ManageDialog::selectedIndices() const
{
    std::vector<std::int32_t> indices;
    // A row number is already the book's zero-based index: choosing question 5 and then question 2
    // gives 1 and 4 after the sort.
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows()) {
        indices.push_back(index.row());
    }
    // The order of selecting is no order of the book's.
    std::ranges::sort(indices);
    return indices;
}

void ManageDialog::resetCounts()
{
    const std::vector<std::int32_t> indices = selectedIndices();
    if (indices.empty()) {
        MessageBox::information(this, QStringLiteral("問題が選択されていません。"));
        return;
    }
    if (MessageBox::show(this, QStringLiteral("出題/正解数を0にリセットします。"), QMessageBox::Question,
                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
                         QStringLiteral("確認")) != QMessageBox::Ok) {
        return;
    }
    // The questions before a failure are reset all the same, so the editor lists the counts anew either way.
    m_resetDone = true;
    try {
        m_book.resetCounts(indices);
    } catch (const Error& error) {
        MessageBox::warning(this, error);
        return;
    }
    MessageBox::information(this, QStringLiteral("出題/正解数を0にリセットしました。"));
}

void ManageDialog::exportText()
{
    const std::vector<std::int32_t> indices = selectedIndices();
    if (indices.empty()) {
        MessageBox::information(this, QStringLiteral("ファイル出力する問題が選択されていません。"));
        return;
    }
    const QString path = FileDialog::saveFile(this, QStringLiteral("問題ファイル選択"),
                                              QStringLiteral("テキストファイル(*.TXT)|*.TXT|ファイル(*.*)|*.*||"),
                                              QStringLiteral("TXT"));
    if (path.isEmpty()) {
        return;
    }
    // The export's boxes stand without an owner, above the progress as well as the dialog.
    NoticeBox notices;
    TextExport textExport(m_book, notices);
    std::optional<QProgressDialog> progress;
    if (indices.size() > kQuietExport) {
        progress.emplace(QStringLiteral("問題をファイルに出力しています。"), QStringLiteral("キャンセル"), 0,
                         static_cast<int>(indices.size()), this);
        progress->setWindowTitle(MessageBox::caption());
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
        progress->setValue(0);
        textExport.setProgress([&progress](std::size_t done) {
            progress->setValue(static_cast<int>(done));
            return !progress->wasCanceled();
        });
    }
    if (textExport.run(QFile::encodeName(path).toStdString(), indices)) {
        MessageBox::show(nullptr, QStringLiteral("ファイルへの出力が完了しました。"), QMessageBox::Information);
    }
}

} // namespace sumire
