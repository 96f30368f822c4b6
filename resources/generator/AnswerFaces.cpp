#include "AnswerFaces.h"

#include "Drawing.h"
#include "Palette.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace sumire::pictures {

namespace {

constexpr int faceWidth = 214;
constexpr int faceHeight = 36;
// The mark sits in a square at the left; the word is centred in the rest of the face.
constexpr int markSize = 36;

using MarkPainter = std::function<void(QPainter&)>;

void paintQuestionMark(QPainter& painter)
{
    QPainterPath glyph;
    glyph.addText(0, 0, boldGothic(32), QStringLiteral("?"));
    glyph.translate(QPointF(markSize, markSize) / 2 - glyph.boundingRect().center());
    // Yellow alone fades into the grey ground; the brown rim keeps the mark's shape.
    painter.strokePath(glyph, QPen(QColor(112, 72, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(glyph, QColor(255, 221, 0));
}

void paintCircle(QPainter& painter)
{
    painter.setPen(QPen(QColor(0, 64, 216), 5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(markSize, markSize) / 2, 11.5, 11.5);
}

void paintCross(QPainter& painter)
{
    painter.setPen(QPen(QColor(216, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9, 9), QPointF(27, 27));
    painter.drawLine(QPointF(27, 9), QPointF(9, 27));
}

// The mark and the word in their own colours on a transparent layer the size of the face.
QImage contentLayer(const MarkPainter& paintMark, const QString& word, int scale)
{
    QImage layer = canvas(faceWidth, faceHeight, Qt::transparent, scale);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    paintMark(painter);
    painter.setFont(boldGothic(22));
    painter.setPen(Qt::black);
    painter.drawText(QRect(markSize, 0, faceWidth - markSize, faceHeight), Qt::AlignCenter, word);
    return layer;
}

QImage face(const QImage& content, bool disabled, int scale)
{
    QImage image = canvas(faceWidth, faceHeight, buttonGround, scale);
    QPainter painter(&image);
    if (disabled)
        drawRecessed(painter, QPoint(0, 0), content, greyed(content));
    else
        painter.drawImage(0, 0, content);
    painter.end();
    return toIndexed8(image);
}

} // namespace

Pictures drawAnswerFaces(int scale)
{
    struct Button {
        int normalId;
        MarkPainter paintMark;
        QString word;
    };
    const Button buttons[] = {
        {111, paintQuestionMark, QStringLiteral("答え合わせ")},
        {113, paintCircle, QStringLiteral("正解")},
        {115, paintCross, QStringLiteral("不正解")},
    };

    Pictures pictures;
    for (const Button& button : buttons) {
        const QImage content = contentLayer(button.paintMark, button.word, scale);
        pictures.push_back({QStringLiteral("face%1.png").arg(button.normalId), face(content, false, scale)});
        pictures.push_back({QStringLiteral("face%1.png").arg(button.normalId + 1), face(content, true, scale)});
    }
    return pictures;
}

} // namespace sumire::pictures
