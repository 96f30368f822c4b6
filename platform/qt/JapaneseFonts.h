#pragma once

#include <QFont>

namespace sumire {

// The program's texts are set in "ＭＳ Ｐゴシック", which a Linux desktop does not have: the face name is
// mapped to an installed Japanese Gothic, in which the windows' own fonts are made.
class JapaneseFonts {
public:
    static const QString& gothic();
    // Maps the face to IPAPGothic, or to Noto Sans CJK JP when that is what is installed.
    static void installSubstitutions();
    // The installed Gothic the face maps to; the face name itself when none is installed.
    static const QString& installedGothic();

    // The face at a character height in pixels (the windows' fonts), bold for weight 700.
    static QFont pixelFont(int height, bool bold);
    // The face at a point size (the dialogs' fonts).
    static QFont pointFont(int points);
};

} // namespace sumire
