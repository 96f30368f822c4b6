#pragma once

#include "import/ImportListener.h"

#include <QString>
#include <QStringList>

#include <memory>

class QProgressDialog;
class QWidget;

namespace sumire {

// The window's listener of an import, a text file's as a deck's: a progress dialog whose cancel stops the import,
// the encoding dialog for a file that reads in several, and what the import tells kept, in order, for the message
// that tells its outcome.
class ImportProgress : public ImportListener {
public:
    // `label` says what is imported; the dialog shows once the work has taken `delay` milliseconds.
    ImportProgress(QWidget* parent, QString label, int delay);
    ~ImportProgress() override;
    ImportProgress(const ImportProgress&) = delete;
    ImportProgress& operator=(const ImportProgress&) = delete;

    // Makes the dialog now, to show once the delay is over even before anything is counted: for work that takes its
    // time before it counts.
    void start();
    void close();
    // Each warning and notice, one sentence a line.
    const QStringList& told() const { return m_told; }

    std::optional<TextDecoder::Encoding> chooseEncoding(const EncodingQuestion& question) override;
    bool progress(std::size_t done, std::size_t total) override;
    void warn(const ImportWarning& warning) override;
    void tell(const Notice& notice) override;

private:
    QProgressDialog& dialog();

    QWidget* m_parent;
    QString m_label;
    int m_delay;
    std::unique_ptr<QProgressDialog> m_dialog;
    QStringList m_told;
};

} // namespace sumire
