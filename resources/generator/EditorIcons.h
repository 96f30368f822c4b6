#pragma once

#include "Picture.h"

namespace sumire::pictures {

// The 16 × 16 pictures beside the question editor's file names, on a transparent ground: picture 110, paint
// brushes, beside 画像 (brush110.png), and picture 109, a loudspeaker, beside 音声 (speaker109.png).
Pictures drawEditorIcons(int scale);

} // namespace sumire::pictures
