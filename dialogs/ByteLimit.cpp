#include "dialogs/ByteLimit.h"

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
    qsizetype bytes = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        bytes += unit < 0x80 || (unit >= 0xFF61 && unit <= 0xFF9F) ? 1 : 2;
    }
    return bytes;
}

qsizetype ByteLimit::utf8Bytes(const QString& text)
{
    return text.toUtf8().size();
}

} // namespace sumire
