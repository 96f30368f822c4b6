#pragma once

#include <QString>

namespace sumire {

// Shows the program's help: "<program name>.html" in the program's directory, in the desktop's viewer.
// A missing file shows nothing.
class HelpViewer {
public:
    static QString helpFile(const QString& programDirectory, const QString& programName);
    // False when the file is missing or the desktop could not show it.
    static bool showContents(const QString& programDirectory, const QString& programName);
};

} // namespace sumire
