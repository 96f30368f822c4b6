/*
 * Makes fonts under one fixed face name and registers the families that Qt tries in its place.
 */
#include "platform/qt/JapaneseFonts.h"

#include <QStringList>

namespace sumire {

const QString& JapaneseFonts::gothic()
{
    static const QString face = QStringLiteral("ＭＳ Ｐゴシック");
    return face;
}

void JapaneseFonts::installSubstitutions()
{
    // The order is the preference: Qt takes the first family that is installed, so the fixed-width
    // IPAGothic stands last.
    QFont::insertSubstitutions(gothic(), {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                                          QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")});
}

QFont JapaneseFonts::pixelFont(int height, bool bold)
{
    QFont font(gothic());
    // Qt ignores a size of zero or less with a warning, so `height` must be positive.
    font.setPixelSize(height);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QFont JapaneseFonts::pointFont(int points)
{
    QFont font(gothic());
    font.setPointSize(points);
    return font;
}

} // namespace sumire
