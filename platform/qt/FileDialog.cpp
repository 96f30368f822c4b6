/*
 * Runs the open and save dialogs through one routine, which turns the program's filter text into
 * Qt's form, starts in the folder kept under the dialog's title and keeps the new folder once a
 * file is chosen. The title is the key, so a dialog given another title no longer finds its
 * folder. One static set of hooks records what each call is about to show and can answer in place
 * of a dialog.
 */
#include "platform/qt/FileDialog.h"

#include "library/Preferences.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace sumire {

namespace {

// The file name is optional so that an empty name, which stands for a cancelled dialog, differs
// from no name set.
struct TestHooks {
    std::optional<QString> nextFileName;
    QString lastTitle;
    QString lastFilter;
    QString lastFolder;
    QString lastSuggestedName;
};

// Not owned: the object must outlive its use here, or null must be installed before it goes.
Preferences* g_folders = nullptr;

// The folder `title` was last left in, when it is still there.
QString folderOf(const QString& title)
{
    if (g_folders == nullptr) {
        return {};
    }
    const QString folder = QString::fromStdString(g_folders->folder(title.toStdString()));
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

void keepFolder(const QString& title, const QString& chosen)
{
    // A cancelled dialog gives an empty name and leaves the kept folder as it was.
    if (g_folders == nullptr || chosen.isEmpty()) {
        return;
    }
    // The file's folder is kept, not the file: /data/a/x.wav keeps /data/a.
    g_folders->setFolder(title.toStdString(), QFileInfo(chosen).absolutePath().toStdString());
    g_folders->save();
}

TestHooks& hooks()
{
    static TestHooks instance;
    return instance;
}

// Both letter cases of every pattern, since Qt's dialogs match case-sensitively here.
QString bothCases(const QString& patterns)
{
    QStringList out;
    for (const QString& pattern : patterns.split(';', Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (trimmed == QLatin1String("*.*")) {
            out << QStringLiteral("*");
            continue;
        }
        out << trimmed;
        // "*.WAV" becomes "*.WAV *.wav", while the mixed "*.Wav" yields three forms.
        if (trimmed.toLower() != trimmed) {
            out << trimmed.toLower();
        }
        if (trimmed.toUpper() != trimmed) {
            out << trimmed.toUpper();
        }
    }
    // A list naming both cases already, such as "*.wav;*.WAV", has produced each form twice by
    // now.
    out.removeDuplicates();
    return out.join(' ');
}

QString run(QWidget* parent, const QString& title, const QString& filter, bool save, const QString& suffix,
            const QString& suggestedName)
{
    TestHooks& test = hooks();
    test.lastTitle = title;
    test.lastFilter = filter;
    test.lastFolder = folderOf(title);
    test.lastSuggestedName = suggestedName;
    if (test.nextFileName) {
        // The answer serves one call only and is cleared before returning. It updates the kept
        // folder just as a real choice does.
        const QString answer = *test.nextFileName;
        test.nextFileName.reset();
        keepFolder(title, answer);
        return answer;
    }
    QFileDialog dialog(parent, title, test.lastFolder, FileDialog::qtFilter(filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Each description already names its patterns, as the program writes them; Qt's own list of them would
    // show every pattern a second time, in both letter cases.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (!suffix.isEmpty()) {
        dialog.setDefaultSuffix(suffix);
    }
    if (!suggestedName.isEmpty()) {
        dialog.selectFile(suggestedName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    keepFolder(title, dialog.selectedFiles().constFirst());
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString FileDialog::openFile(QWidget* parent, const QString& title, const QString& filter)
{
    return run(parent, title, filter, false, QString(), QString());
}

QString FileDialog::saveFile(QWidget* parent, const QString& title, const QString& filter, const QString& defaultSuffix,
                             const QString& suggestedName)
{
    return run(parent, title, filter, true, defaultSuffix, suggestedName);
}

QString FileDialog::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList entries;
    // "音声ファイル|*.WAV||" splits into the description, the pattern and two empty parts: i = 0 makes
    // "音声ファイル (*.WAV *.wav)" and i = 2 meets the empty description and stops.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        entries << parts[i] + QStringLiteral(" (") + bothCases(parts[i + 1]) + QStringLiteral(")");
    }
    return entries.join(QStringLiteral(";;"));
}

void FileDialog::setNextFileName(const QString& path)
{
    hooks().nextFileName = path;
}

QString FileDialog::lastTitle()
{
    return hooks().lastTitle;
}

QString FileDialog::lastFilter()
{
    return hooks().lastFilter;
}

QString FileDialog::lastFolder()
{
    return hooks().lastFolder;
}

QString FileDialog::lastSuggestedName()
{
    return hooks().lastSuggestedName;
}

void FileDialog::rememberFoldersIn(Preferences* preferences)
{
    g_folders = preferences;
}

void FileDialog::resetTestHooks()
{
    // The installed preferences are not among the hooks and stay in place.
    hooks() = TestHooks{};
}

} // namespace sumire
