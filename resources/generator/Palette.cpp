/*
 * Reduces a picture to at most 256 colours by counting each colour, ranking them by frequency and
 * converting with the leading ones as the palette. Of 300 colours, the 44 lowest in the ranking
 * are replaced.
 */
#include "Palette.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <utility>
#include <vector>

namespace sumire::pictures {

QImage toIndexed8(const QImage& image)
{
    // Dropping the alpha channel first means that colours are counted and matched as opaque
    // values.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x]];
    }

    // A hash has no dependable order, so the counts move to a vector for sorting.
    std::vector<std::pair<int, QRgb>> byFrequency;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byFrequency.emplace_back(it.value(), it.key());
    // Most frequent first; equal counts by colour, so that the same picture always gets the same palette.
    std::sort(byFrequency.begin(), byFrequency.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });

    QList<QRgb> palette;
    for (const auto& [count, colour] : byFrequency) {
        if (palette.size() == 256)
            break;
        palette.append(colour);
    }
    return rgb.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither | Qt::AvoidDither);
}

} // namespace sumire::pictures
