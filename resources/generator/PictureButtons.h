#pragma once

#include "Picture.h"

namespace sumire::pictures {

// The dialogs' picture buttons, each up, pressed and (where the button can be disabled) disabled:
// OKU/OKD/OKX and CANCELU/CANCELD (128 × 32), KEYU/KEYD/KEYX (27 × 27, a padlock).
Pictures drawPictureButtons(int scale);

} // namespace sumire::pictures
