/*
 * Shows one side of a question in a sunken frame: a caption strip, a scrolling text, a picture
 * column when there is a picture, and two buttons that only emit signals. The child widgets are
 * made late, by makeParts(); until then m_text is null, and the public methods either make them
 * first or keep the value for later. setContent() fills the children and ends in layoutChildren(),
 * since the picture decides how much room the text gets. A change of the enabled state reaches the
 * colours through changeEvent().
 */
#include "app/QuizPanel.h"

#include "book/QuestionSide.h"
#include "platform/qt/Cp932Text.h"
#include "platform/qt/JapaneseFonts.h"
#include "widgets/ImageView.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

namespace sumire {

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
// Disabled texts drawn in the platform's usual grey would vanish on the grey ground.
const QColor kDisabledText(128, 128, 128);

// Made at the first call, not when the program loads, because a font needs the QApplication to
// exist. Later panels share it.
const QFont& captionFont()
{
    static const QFont font = JapaneseFonts::pixelFont(32, true);
    return font;
}

// The quiz is driven from the keyboard through the main window, so nothing on the panel takes the focus.
const QColor kScrollMarkColour(40, 40, 160);

// The id as object name is what findChild() looks for from outside. The 10 × 10 geometry only
// holds until layoutChildren() places the child.
template <typename T> T* makeChild(QWidget* parent, int id)
{
    auto* child = new T(parent);
    child->setObjectName(QString::number(id));
    child->setFocusPolicy(Qt::NoFocus);
    child->setGeometry(0, 0, 10, 10);
    return child;
}

} // namespace

QuizPanel::QuizPanel(const QString& caption, const QColor& colour, QWidget* parent)
    : QFrame(parent),
      m_client(new QWidget(this)),
      m_captionText(caption),
      m_colour(colour)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    m_client->setAutoFillBackground(true);
    // This already sends an EnabledChange to changeEvent(), where the null m_text keeps the
    // colours from being set on parts that do not exist yet.
    setEnabled(false);
}

// The text box with its font and the buttons cost the program's start a good part of its first window, which is
// the book selection over this screen: they are made when the panel is first shown or asked to show something.
void QuizPanel::makeParts()
{
    // The parts are made together, so m_text alone tells whether all of them exist.
    if (m_text != nullptr) {
        return;
    }
    m_caption = makeChild<QLabel>(m_client, CaptionId);
    m_caption->setText(m_captionText);
    m_caption->setFont(captionFont());
    m_caption->setAutoFillBackground(true);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_text = makeChild<QPlainTextEdit>(m_client, TextId);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setFont(m_font.value_or(defaultTextFont()));

    m_image = makeChild<ImageView>(m_client, ImageId);
    m_image->hide();

    m_sound = makeChild<QPushButton>(m_client, SoundId);
    m_sound->setText(QStringLiteral("♪音声再生♪"));
    m_sound->setToolTip(QStringLiteral("この面の音声を再生します(R キー)"));
    m_sound->hide();
    connect(m_sound, &QPushButton::clicked, this, &QuizPanel::soundRequested);

    m_url = makeChild<QPushButton>(m_client, UrlId);
    m_url->setText(QStringLiteral("WWWを表示"));
    m_url->setToolTip(QStringLiteral("この面の URL をブラウザで表示します(W キー)"));
    m_url->hide();
    connect(m_url, &QPushButton::clicked, this, &QuizPanel::urlRequested);

    // Made while the panel shows, they are shown by hand.
    m_caption->show();
    m_text->show();
    // Changes of state, look and size that came before the parts had nothing to act on, so colours
    // and places are caught up here.
    applyColours();
    const QRect inside = contentsRect();
    layoutChildren(inside.width(), inside.height());
}

void QuizPanel::showEvent(QShowEvent* event)
{
    makeParts();
    QFrame::showEvent(event);
}

QFont QuizPanel::defaultTextFont()
{
    return JapaneseFonts::pixelFont(16, false);
}

// Shows or hides both buttons without asking what the side holds. setContent() decides each button
// by its side, so it has to run after setActive(true).
void QuizPanel::setActive(bool active)
{
    makeParts();
    setEnabled(active);
    m_sound->setVisible(active);
    m_url->setVisible(active);
    update();
}

void QuizPanel::setContent(const QuestionSide* side, bool speaksText)
{
    makeParts();
    if (side == nullptr) {
        m_text->clear();
        m_sound->hide();
        m_url->hide();
        // Drops the pointer into the former side's picture, as that side need not live any longer.
        m_image->setImage(nullptr);
        layoutChildren(m_client->width(), m_client->height());
        return;
    }
    // A side without a text empties the box, so that the former side's text does not stay.
    m_text->setPlainText(side->text && side->text->hasText() ? Cp932Text::decodeLines(side->text->text()) : QString());
    if (side->image && side->image->hasImage()) {
        m_image->setImage(side->image.get());
        m_image->show();
    } else {
        m_image->hide();
        m_image->setImage(nullptr);
    }
    // A recording shows the button in either case. A side with only a text shows it when
    // speaksText is true and hides it when false.
    m_sound->setVisible(side->hasSound() || (speaksText && side->hasText()));
    m_url->setVisible(side->supple && side->supple->HasUrl());
    layoutChildren(m_client->width(), m_client->height());
}

bool QuizPanel::showsImage() const
{
    return m_image->image() != nullptr && m_image->image()->hasImage();
}

// Kept for the text box until it is made.
void QuizPanel::applyFont(const QFont& font)
{
    m_font = font;
    if (m_text != nullptr) {
        m_text->setFont(font);
    }
}

QFont QuizPanel::textFont() const
{
    // Before the box exists this gives the font that makeParts() will set on it.
    return m_text != nullptr ? m_text->font() : m_font.value_or(defaultTextFont());
}

void QuizPanel::scrollText(QAbstractSlider::SliderAction action)
{
    makeParts();
    m_text->verticalScrollBar()->triggerAction(action);
}

// Inside 600 × 300 with a picture 320 wide, the column is min(320, 200) = 200 and starts below the
// caption at 32. The text begins at 200 + 16 = 216 and is 384 wide and 268 high. A picture 100
// wide keeps its own width as the column.
void QuizPanel::layoutChildren(int width, int height)
{
    if (m_text == nullptr) {
        return;
    }
    // In an area lower than the caption strip the caption takes all of it, so height - top stops
    // at 0 and never turns negative.
    const int top = std::min(kCaptionHeight, height);
    m_caption->setGeometry(0, 0, width, top);
    if (showsImage()) {
        const int column = std::min(m_image->image()->width(), width / 3);
        m_image->setGeometry(0, top, column, height - top);
        m_image->show();
        // The gap of 16 is left out where it would not fit: at width 12 the column is 4, and the
        // text takes the other 8.
        const int x = column + 16 <= width ? column + 16 : column;
        m_text->setGeometry(x, top, width - x, height - top);
    } else {
        m_text->setGeometry(0, top, width, height - top);
        m_image->hide();
        m_image->setImage(nullptr);
    }
    // Both buttons lie on the caption strip, ending at 28 of its 32 pixels. At width 600 the sound
    // button spans 360 + 110 = 470 to 570 and the URL button 360 to 460, 10 apart.
    m_sound->setGeometry(width - 130, 4, 100, 24);
    m_url->setGeometry(width - 240, 4, 100, 24);
}

void QuizPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The frame is left out: a panel of 604 × 304 with its line of 2 has 600 × 300 inside.
    const QRect inside = contentsRect();
    m_client->setGeometry(inside);
    layoutChildren(inside.width(), inside.height());
}

void QuizPanel::markScrolled(bool marked)
{
    if (marked != m_scrollMarked) {
        m_scrollMarked = marked;
        update();
    }
}

// The mark is drawn over the panel's own frame, so that the text keeps its place and its width.
void QuizPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (!m_scrollMarked) {
        return;
    }
    QPainter painter(this);
    const int width = frameWidth();
    painter.setPen(QPen(kScrollMarkColour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // A pen paints half its width to either side of the path. With a frame of 2 the path moves in
    // by 1, and the mark covers exactly the frame.
    const qreal half = width / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

void QuizPanel::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // The event also comes when a parent is enabled or disabled, so the colours follow that as
    // well.
    if (event->type() == QEvent::EnabledChange && m_text != nullptr) {
        applyColours();
    }
}

void QuizPanel::setLook(const QString& caption, const QColor& colour)
{
    // Stored even when the parts exist: applyColours() reads m_colour again at each change of
    // state.
    m_captionText = caption;
    m_colour = colour;
    if (m_text != nullptr) {
        m_caption->setText(caption);
        applyColours();
    }
}

// Enabled: the caption on the panel's colour and the text on white; disabled: both on grey.
void QuizPanel::applyColours()
{
    const bool active = isEnabled();
    QPalette client = m_client->palette();
    // White in both states; it shows in the gap between picture and text.
    client.setColor(QPalette::Window, kWhite);
    m_client->setPalette(client);

    QPalette caption = m_caption->palette();
    // Setting all three groups keeps the colour the same when the window loses the focus; only the
    // panel's enabled state, read above, chooses it.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        caption.setColor(group, QPalette::Window, active ? m_colour : kGrey);
    }
    caption.setColor(QPalette::Disabled, QPalette::WindowText, kDisabledText);
    m_caption->setPalette(caption);

    QPalette text = m_text->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        text.setColor(group, QPalette::Base, active ? kWhite : kGrey);
    }
    text.setColor(QPalette::Disabled, QPalette::Text, kDisabledText);
    m_text->setPalette(text);
}

} // namespace sumire
