#pragma once

#include "Picture.h"

namespace sumire::pictures {

// The marks of the message boxes, 32 × 32 on a transparent ground: message-information.png (a blue disc with
// "i"), message-question.png (a blue disc with "?"), message-warning.png (a yellow triangle with "!") and
// message-critical.png (a red disc with a white cross).
Pictures drawMessageIcons(int scale);

} // namespace sumire::pictures
