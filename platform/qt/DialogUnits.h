#pragma once

#include <QFont>
#include <QRect>

namespace sumire {

// Sizes of dialogs are given in dialog units of the dialog's font: a quarter of the average character
// width across, an eighth of the character height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int x(int units) const;
    int y(int units) const;
    QRect rect(int left, int top, int width, int height) const;
    QSize size(int width, int height) const;

private:
    int m_averageWidth;
    int m_height;
};

} // namespace sumire
