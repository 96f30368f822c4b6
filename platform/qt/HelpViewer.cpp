/*
 * Builds the help file's path and hands the file to the desktop if it exists.
 */
#include "platform/qt/HelpViewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace sumire {

QString HelpViewer::helpFile(const QString& programDirectory, const QString& programName)
{
    return programDirectory + QLatin1Char('/') + programName + QStringLiteral(".html");
}

bool HelpViewer::showContents(const QString& programDirectory, const QString& programName)
{
    const QString file = helpFile(programDirectory, programName);
    if (!QFileInfo(file).isFile()) {
        return false;
    }
    // True means that the desktop accepted the request; the viewer it starts can still fail later.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace sumire
