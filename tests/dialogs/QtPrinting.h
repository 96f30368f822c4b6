#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Failures show Qt's strings as text rather than as bytes.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& lines, std::ostream* out)
{
    *out << '[' << lines.join(QStringLiteral(", ")).toStdString() << ']';
}
