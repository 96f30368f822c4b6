#pragma once

#include <QString>
#include <QWidget>

namespace sumire {

class Preferences;

// The file-open and file-save dialogs of every window. Filters are written as the program's tables give
// them, pairs of a description and patterns separated by "|" and closed by "||"
// ("音声ファイル|*.WAV|全てのファイル(*.*)|*.*||"); patterns match in any letter case.
// Each dialog, known by its title, opens in the folder it was last left in, kept in the preferences installed.
// A test sets the next file name (an empty one cancels) and reads back the title, filter and folder shown.
class FileDialog {
public:
    // Where each dialog's folder is kept, and saved as it changes; null: nowhere, each opens where Qt starts.
    static void rememberFoldersIn(Preferences* preferences);

    // The chosen existing file, or empty when cancelled.
    static QString openFile(QWidget* parent, const QString& title, const QString& filter);
    // The chosen file to write, or empty when cancelled. `defaultSuffix` is added to a name without one;
    // `suggestedName` stands in the name field when the dialog opens.
    static QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                            const QString& defaultSuffix = QString(), const QString& suggestedName = QString());

    // The filter in the form Qt's dialogs take.
    static QString qtFilter(const QString& filter);

    static void setNextFileName(const QString& path);
    static QString lastTitle();
    static QString lastFilter();
    // The folder the last dialog opened in; empty for Qt's own choice.
    static QString lastFolder();
    // The name the last save dialog offered.
    static QString lastSuggestedName();
    static void resetTestHooks();
};

} // namespace sumire
