/*
 * Joins a file's name and the system's reason for a failure into one text.
 */
#include "platform/qt/FileReason.h"

#include "platform/posix/SystemReason.h"

namespace sumire {

QString FileReason::of(const std::string& file, int reason, bool writing)
{
    const QString name = QString::fromStdString(file);
    if (reason == 0) {
        return name;
    }
    // Both values go into one arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(name, QString::fromStdString(SystemReason::of(reason, writing)));
}

} // namespace sumire
