#pragma once

#include <QAbstractSlider>
#include <QColor>
#include <QFont>
#include <QFrame>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace sumire {

class ImageView;
struct QuestionSide;

// One side of the quiz screen, the question (問題) or the answer (答え): a caption strip in the panel's
// colour with the sound and URL buttons, the side's picture in a column at the left and its text beside it.
// The buttons only ask: the quiz screen plays the sound or opens the URL of the side it showed here.
class QuizPanel : public QFrame {
    Q_OBJECT

public:
    enum ControlId { TextId = 1078, ImageId = 1079, CaptionId = 1080, SoundId = 1081, UrlId = 1082 };
    static constexpr int kCaptionHeight = 32;

    QuizPanel(const QString& caption, const QColor& colour, QWidget* parent = nullptr);

    // The caption and its colour, which name the side the panel shows.
    void setLook(const QString& caption, const QColor& colour);
    void setActive(bool active);
    // Shows `side`, or nothing when it is null. Its picture is drawn from the side's own pixels, so the side
    // must live until the next call. The sound button shows for a recording, and with `speaksText` also for a
    // text, which is then read out.
    void setContent(const QuestionSide* side, bool speaksText = false);
    void applyFont(const QFont& font);
    QFont textFont() const;
    // Scrolls the text as its scroll bar would, for the keys of the quiz screen.
    void scrollText(QAbstractSlider::SliderAction action);
    // Marks the panel, by a frame in a strong colour, as the one the keys scroll.
    void markScrolled(bool marked);
    bool scrollMarked() const { return m_scrollMarked; }

    // Places the children in a client area of `width` × `height`.
    void layoutChildren(int width, int height);

    // The text box's default font.
    static QFont defaultTextFont();

signals:
    void soundRequested();
    void urlRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void makeParts();
    bool showsImage() const;
    void applyColours();

    QWidget* m_client;
    // Made with the parts; until then the caption, and a font applied, are kept here.
    QLabel* m_caption = nullptr;
    QPlainTextEdit* m_text = nullptr;
    ImageView* m_image = nullptr;
    QPushButton* m_sound = nullptr;
    QPushButton* m_url = nullptr;
    QString m_captionText;
    std::optional<QFont> m_font;
    QColor m_colour;
    bool m_scrollMarked = false;
};

} // namespace sumire
