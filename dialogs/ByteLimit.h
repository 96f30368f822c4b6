#pragma once

#include <QValidator>

#include <functional>

namespace sumire {

// Limits an entry to a number of bytes in the encoding its text is stored in, as the settings file counts them.
class ByteLimit : public QValidator {
    Q_OBJECT
public:
    using Measure = std::function<qsizetype(const QString&)>;

    ByteLimit(qsizetype limit, Measure measure, QObject* parent);

    State validate(QString& input, int& position) const override;

    // Bytes in code page 932, as the core's converter makes them.
    static qsizetype cp932Bytes(const QString& text);
    static qsizetype utf8Bytes(const QString& text);

private:
    qsizetype m_limit;
    Measure m_measure;
};

} // namespace sumire
