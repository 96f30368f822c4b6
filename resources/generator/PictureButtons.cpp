#include "PictureButtons.h"

#include "Drawing.h"
#include "PixelArt.h"

#include <QFontMetrics>
#include <QPainter>

#include <functional>

namespace sumire::pictures {

namespace {

enum class State { Up, Down, Disabled };

constexpr int wideWidth = 128;
constexpr int wideHeight = 32;
constexpr int keySize = 27;
constexpr int markSize = 18;
constexpr int markGap = 6;

using MarkPainter = std::function<void(QPainter&)>;

// What a button shows, on a transparent layer the size of the button: in colour, and in grey for the
// disabled state.
struct Content {
    QImage colour;
    QImage grey;
};

void paintCheck(QPainter& painter)
{
    painter.setPen(QPen(QColor(0, 136, 48), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({{2.5, 9.5}, {7, 14.5}, {15.5, 3}}));
}

void paintCross(QPainter& painter)
{
    painter.setPen(QPen(QColor(208, 0, 0), 3.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.5, 3.5), QPointF(14.5, 14.5));
    painter.drawLine(QPointF(14.5, 3.5), QPointF(3.5, 14.5));
}

// The mark followed by the word, centred together.
Content wideContent(const MarkPainter& paintMark, const QString& word, int scale)
{
    const QFont font = boldGothic(17);
    const int wordWidth = QFontMetrics(font).horizontalAdvance(word);
    const int left = (wideWidth - (markSize + markGap + wordWidth)) / 2;

    QImage layer = canvas(wideWidth, wideHeight, Qt::transparent, scale);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.save();
    painter.translate(left, (wideHeight - markSize) / 2);
    paintMark(painter);
    painter.restore();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(left + markSize + markGap, 0, wordWidth + 1, wideHeight), Qt::AlignVCenter, word);
    painter.end();
    return {layer, greyed(layer)};
}

// The padlock in its own colours, or with a grey outline over the button's ground for the disabled look,
// where a flat grey shape would hide the keyhole.
QImage padlock(bool grey)
{
    QHash<char, QRgb> legend = {
        {'K', qRgb(40, 36, 28)},    // outline
        {'S', qRgb(150, 150, 158)}, // steel shackle
        {'H', qRgb(220, 220, 228)}, // light on the shackle
        {'B', qRgb(224, 176, 40)},  // brass body
        {'L', qRgb(248, 220, 120)}, // light on the body
        {'D', qRgb(168, 120, 16)},  // body in shadow
    };
    if (grey) {
        for (auto it = legend.begin(); it != legend.end(); ++it)
            *it = buttonGround.rgb();
        legend['K'] = qRgb(128, 128, 128);
    }
    // clang-format off
    return pixelArt({"....KKKKKK....",
                     "...KSHHHHSK...",
                     "..KSHKKKKSSK..",
                     "..KSK....KSK..",
                     "..KSK....KSK..",
                     "..KSK....KSK..",
                     "KKKKKKKKKKKKKK",
                     "KLLLLLLLLLLLBK",
                     "KLBBBBKKBBBBDK",
                     "KLBBBKKKKBBBDK",
                     "KLBBBKKKKBBBDK",
                     "KLBBBBKKBBBBDK",
                     "KLBBBBKKBBBBDK",
                     "KLBBBBBBBBBBDK",
                     "KBDDDDDDDDDDDK",
                     "KKKKKKKKKKKKKK"},
                    legend);
    // clang-format on
}

QImage centredOnKey(const QImage& lock, int scale)
{
    QImage layer = canvas(keySize, keySize, Qt::transparent, scale);
    QPainter painter(&layer);
    painter.drawImage((keySize - lock.width()) / 2, (keySize - lock.height()) / 2, lock);
    return layer;
}

Content keyContent(int scale)
{
    return {centredOnKey(padlock(false), scale), centredOnKey(padlock(true), scale)};
}

// A button of the given size: the frame, then the content, one pixel lower and further right while pressed,
// as a pushed button's face moves.
QImage button(const QSize& size, const Content& content, State state, int scale)
{
    QImage image = canvas(size.width(), size.height(), buttonGround, scale);
    QPainter painter(&image);
    drawBevel(painter, QRect(QPoint(), size), state == State::Down);
    const QPoint offset = state == State::Down ? QPoint(1, 1) : QPoint(0, 0);
    if (state == State::Disabled)
        drawRecessed(painter, offset, content.colour, content.grey);
    else
        painter.drawImage(offset, content.colour);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

Pictures drawPictureButtons(int scale)
{
    const QSize wide(wideWidth, wideHeight), key(keySize, keySize);
    const Content ok = wideContent(paintCheck, QStringLiteral("OK"), scale);
    const Content cancel = wideContent(paintCross, QStringLiteral("キャンセル"), scale);
    const Content padlock = keyContent(scale);
    return {
        {QStringLiteral("OKU.png"), button(wide, ok, State::Up, scale)},
        {QStringLiteral("OKD.png"), button(wide, ok, State::Down, scale)},
        {QStringLiteral("OKX.png"), button(wide, ok, State::Disabled, scale)},
        {QStringLiteral("CANCELU.png"), button(wide, cancel, State::Up, scale)},
        {QStringLiteral("CANCELD.png"), button(wide, cancel, State::Down, scale)},
        {QStringLiteral("KEYU.png"), button(key, padlock, State::Up, scale)},
        {QStringLiteral("KEYD.png"), button(key, padlock, State::Down, scale)},
        {QStringLiteral("KEYX.png"), button(key, padlock, State::Disabled, scale)},
    };
}

} // namespace sumire::pictures
