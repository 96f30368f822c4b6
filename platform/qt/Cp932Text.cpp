/*
 * Converts between CP932 bytes and Qt strings by way of UTF-8, with variants that swap stored CR
 * LF line ends for bare newlines, and words the message for characters that cannot be stored.
 */
#include "platform/qt/Cp932Text.h"

#include "storage/Error.h"

#include <QStringList>

namespace sumire {

QString Cp932Text::decode(std::string_view cp932)
{
    const std::string utf8 = Cp932::toUtf8(cp932);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string Cp932Text::encode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Cp932::fromUtf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString Cp932Text::decodeLines(std::string_view cp932)
{
    QString text = decode(cp932);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string Cp932Text::encodeLines(const QString& text)
{
    QString stored = text;
    // Expects bare newlines, as decodeLines() leaves them: "a\nb" becomes "a\r\nb", but a CR
    // already before the newline would be doubled.
    stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return encode(stored);
}

QString Cp932Text::unencodableMessage(const Cp932::Unencodable& fault)
{
    return unencodableMessage(std::vector<Cp932::Unencodable>{fault});
}

QString Cp932Text::unencodableMessage(const std::vector<Cp932::Unencodable>& faults)
{
    QStringList names;
    for (const Cp932::Unencodable& fault : faults) {
        if (fault.character.empty()) {
            // One fault without a character replaces the whole message, dropping names already
            // gathered.
            return QStringLiteral("文字として読めないデータが含まれています。");
        }
        names << QString::fromStdString(characterName(fault.character, fault.codePoint));
    }
    return names.join(QStringLiteral("、")) + QStringLiteral(" は問題集に保存できない文字です。");
}

} // namespace sumire
