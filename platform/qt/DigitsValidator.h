#pragma once

#include <QValidator>

namespace sumire {

// Lets a number box hold ASCII digits only, empty included, as the pattern [0-9]* does: a typed or pasted
// text with anything else is refused whole. Made without a regular expression, so a dialog with number
// boxes neither loads nor compiles one; with no signals of its own, it needs no meta-object.
class DigitsValidator : public QValidator {
public:
    explicit DigitsValidator(QObject* parent = nullptr) : QValidator(parent) {}

    State validate(QString& input, int& position) const override;
};

} // namespace sumire
