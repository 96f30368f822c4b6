#pragma once

#include "Picture.h"

namespace sumire::pictures {

// The faces of the answer bar's three buttons, each normal and disabled: face111.png to face116.png.
Pictures drawAnswerFaces(int scale);

} // namespace sumire::pictures
