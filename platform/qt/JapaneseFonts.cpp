#include "platform/qt/JapaneseFonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace sumire {

const QString& JapaneseFonts::gothic()
{
    static const QString face = QStringLiteral("ＭＳ Ｐゴシック");
    return face;
}

namespace {

const QStringList& substitutes()
{
    static const QStringList faces{QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック"),
                                   QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAGothic")};
    return faces;
}

} // namespace

void JapaneseFonts::installSubstitutions()
{
    QFont::insertSubstitutions(gothic(), substitutes());
}

// Qt asks fontconfig about a face it does not know, its aliases and its fallbacks, for every font made in it:
// made in the face it maps to, the windows' fonts cost the start half as much font matching.
const QString& JapaneseFonts::installedGothic()
{
    static const QString face = [] {
        for (const QString& family : substitutes()) {
            if (QFontDatabase::hasFamily(family)) {
                return family;
            }
        }
        return gothic();
    }();
    return face;
}

QFont JapaneseFonts::pixelFont(int height, bool bold)
{
    QFont font(installedGothic());
    font.setPixelSize(height);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QFont JapaneseFonts::pointFont(int points)
{
    QFont font(installedGothic());
    font.setPointSize(points);
    return font;
}

} // namespace sumire
