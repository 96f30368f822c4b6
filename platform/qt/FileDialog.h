#pragma once

#include <QString>
#include <QWidget>

namespace sumire {

// The file-open and file-save dialogs of every window. Filters are written as the program's tables give
// them, pairs of a description and patterns separated by "|" and closed by "||"
// ("音声ファイル|*.WAV|全てのファイル(*.*)|*.*||"); patterns match in any letter case.
// A test sets the next file name (an empty one cancels) and reads back the title and filter shown.
class FileDialog {
public:
    // The chosen existing file, or empty when cancelled.
    static QString openFile(QWidget* parent, const QString& title, const QString& filter);
    // The chosen file to write, or empty when cancelled. `defaultSuffix` is added to a name without one.
    static QString saveFile(QWidget* parent, const QString& title, const QString& filter,
                            const QString& defaultSuffix = QString());

    // The filter in the form Qt's dialogs take.
    static QString qtFilter(const QString& filter);

    static void setNextFileName(const QString& path);
    static QString lastTitle();
    static QString lastFilter();
    static void resetTestHooks();
};

} // namespace sumire
