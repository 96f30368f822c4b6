#pragma once

#include "Picture.h"

namespace sumire::pictures {

// The program's icon, a violet on a ring-bound word card, on a transparent ground: sumire.png (256 × 256)
// and sumire-48.png (48 × 48).
Pictures drawProgramIcon(int scale);

} // namespace sumire::pictures
