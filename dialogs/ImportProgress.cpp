/*
 * Answers an import's callbacks with dialogs and collects its messages for later. The progress
 * dialog is made once, by start() or by the first progress(), whichever comes first.
 */
#include "dialogs/ImportProgress.h"

#include "dialogs/EncodingDialog.h"
#include "platform/qt/MessageBox.h"

#include <QProgressDialog>

#include <limits>

namespace sumire {

ImportProgress::ImportProgress(QWidget* parent, QString label, int delay)
    : m_parent(parent),
      m_label(std::move(label)),
      m_delay(delay)
{
}

// Defined here because the unique_ptr needs the complete QProgressDialog to delete it.
ImportProgress::~ImportProgress() = default;

QProgressDialog& ImportProgress::dialog()
{
    if (!m_dialog) {
        // The range 0 to 0 shows a busy bar until progress() brings a total.
        m_dialog = std::make_unique<QProgressDialog>(m_label, QStringLiteral("キャンセル"), 0, 0, m_parent);
        m_dialog->setWindowTitle(MessageBox::caption());
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(m_delay);
    }
    return *m_dialog;
}

void ImportProgress::start()
{
    dialog();
}

void ImportProgress::close()
{
    if (m_dialog) {
        m_dialog->close();
    }
}

std::optional<TextDecoder::Encoding> ImportProgress::chooseEncoding(const EncodingQuestion& question)
{
    EncodingDialog chooser(question, m_parent);
    if (chooser.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return chooser.chosen();
}

bool ImportProgress::progress(std::size_t done, std::size_t total)
{
    // The bar counts in ints: a larger count moves it by thousandths.
    const bool large = total > static_cast<std::size_t>(std::numeric_limits<int>::max());
    QProgressDialog& bar = dialog();
    bar.setMaximum(static_cast<int>(large ? 1000 : total));
    // With a total of 3,000,000,000 a count of 1,500,000,000 sets 500 of 1000.
    bar.setValue(static_cast<int>(large ? done * 1000 / total : done));
    // The modal dialog's setValue has processed events, so a cancel just clicked is seen here.
    return !bar.wasCanceled();
}

void ImportProgress::warn(const ImportWarning& warning)
{
    m_told << QString::fromStdString(warning.message);
}

void ImportProgress::tell(const Notice& notice)
{
    m_told << QString::fromStdString(notice.text);
}

} // namespace sumire
