#include "dialogs/AnkiDeckImport.h"

#include "book/Book.h"
#include "content/AsciiCase.h"
#include "dialogs/BookSelectDialog.h"
#include "interop/DeckError.h"
#include "interop/DeckPorter.h"
#include "platform/qt/MessageBox.h"

#include <QProgressDialog>

#include <limits>

namespace sumire {

namespace {

// The progress dialog as the import's listener: its bar follows the cards, its cancel button stops the work; what
// the import tells is kept for the message of its outcome.
class ProgressListener : public AnkiImport::Listener {
public:
    explicit ProgressListener(QProgressDialog& dialog) : m_dialog(dialog) {}

    void progress(std::uint64_t done, std::uint64_t total) override
    {
        // The bar counts in ints: a larger collection moves it by thousandths.
        const bool large = total > static_cast<std::uint64_t>(std::numeric_limits<int>::max());
        m_dialog.setMaximum(static_cast<int>(large ? 1000 : total));
        m_dialog.setValue(static_cast<int>(large ? done * 1000 / total : done));
    }
    bool cancelled() override { return m_dialog.wasCanceled(); }
    void tell(const Notice& notice) override { m_told << QString::fromStdString(notice.text); }
    const QStringList& told() const { return m_told; }

private:
    QProgressDialog& m_dialog;
    QStringList m_told;
};

} // namespace

AnkiDeckImport::AnkiDeckImport(std::string dataDirectory, QWidget* parent)
    : m_dataDirectory(std::move(dataDirectory)),
      m_parent(parent)
{
}

bool AnkiDeckImport::isDeck(const std::string& path)
{
    return endsWithIgnoringAsciiCase(path, ".apkg") || endsWithIgnoringAsciiCase(path, ".colpkg");
}

void AnkiDeckImport::run(const std::string& deckPath)
{
    BookSelectDialog selection(m_dataDirectory, m_parent);
    selection.setChoosesGroup(true);
    if (selection.exec() != QDialog::Accepted) {
        return;
    }
    const Library library(m_dataDirectory);
    QProgressDialog progress(QStringLiteral("Anki のデッキを取り込んでいます。"), QStringLiteral("キャンセル"), 0, 0,
                             m_parent);
    progress.setWindowTitle(MessageBox::caption());
    progress.setWindowModality(Qt::WindowModal);
    // Shown at once: reading the deck takes its time before the first card counts.
    progress.setMinimumDuration(0);
    AnkiImport::Result result;
    ProgressListener listener(progress);
    try {
        result = DeckPorter::installed().importDeck(library, deckPath, selection.chosenPath(), listener);
    } catch (const DeckError& error) {
        progress.close();
        MessageBox::warning(m_parent, QString::fromStdString(deckPath) + QLatin1Char('\n') + MessageBox::textOf(error));
        return;
    } catch (const Error& error) {
        progress.close();
        MessageBox::warning(m_parent, error);
        return;
    }
    progress.close();
    if (result.cancelled) {
        return;
    }
    QStringList books;
    for (const AnkiImport::MadeBook& book : result.books) {
        books << QString::fromStdString(DeckPorter::installed().bookLine(library, book));
    }
    const QString text = books.isEmpty() ? QStringLiteral("問題にできるカードがないため、問題集を作っていません。")
                                         : QStringLiteral("問題集を %1 冊作りました。\n").arg(books.size()) +
                                               books.join(QLatin1Char('\n'));
    MessageBox::show(m_parent, text, books.isEmpty() ? QMessageBox::Warning : QMessageBox::Information, QMessageBox::Ok,
                     QMessageBox::NoButton, MessageBox::caption(), listener.told().join(QLatin1Char('\n')));
}

} // namespace sumire
