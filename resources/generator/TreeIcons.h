#pragma once

#include "Picture.h"

namespace sumire::pictures {

// The six 16 × 16 icons of the book tree side by side on white, which the tree takes as transparent:
// tree103.png.
Pictures drawTreeIcons(int scale);

} // namespace sumire::pictures
