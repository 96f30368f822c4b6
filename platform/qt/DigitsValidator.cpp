/*
 * Accepts text made wholly of ASCII digits and refuses the rest, never answering Intermediate;
 * empty input passes.
 */
#include "platform/qt/DigitsValidator.h"

#include <algorithm>

namespace sumire {

QValidator::State DigitsValidator::validate(QString& input, int&) const
{
    const bool digits = std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return digits ? Acceptable : Invalid;
}

} // namespace sumire
