/*
 * Measures the whole entry at each validation; one that is too long is Invalid, not Intermediate,
 * so a line edit refuses the change outright instead of leaving it to be corrected later.
 */
#include "dialogs/ByteLimit.h"

#include "content/Cp932.h"

namespace sumire {

ByteLimit::ByteLimit(qsizetype limit, Measure measure, QObject* parent)
    : QValidator(parent),
      m_limit(limit),
      m_measure(std::move(measure))
{
}

QValidator::State ByteLimit::validate(QString& input, int&) const
{
    return m_measure(input) <= m_limit ? Acceptable : Invalid;
}

qsizetype ByteLimit::cp932Bytes(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return static_cast<qsizetype>(Cp932::storedSize(std::string_view(utf8.constData(), utf8.size())));
}

qsizetype ByteLimit::utf8Bytes(const QString& text)
{
    return text.toUtf8().size();
}

} // namespace sumire
