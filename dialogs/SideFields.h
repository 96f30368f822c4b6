#pragma once

#include <QGroupBox>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace sumire {

class ImageView;
struct QuestionSide;

// The fields of one side of a question in the question editor, 問題 or 答え: its text, a preview of its
// picture with the picture's file, its recording's file, and its URL. What the program puts into the fields
// is no edit; what the user types is reported, and the buttons only ask.
class SideFields : public QGroupBox {
    Q_OBJECT

public:
    // The ids of the side's controls.
    struct Ids {
        int text, preview, imageName, chooseImage, removeImage, soundName, chooseSound, removeSound, play, url, openUrl,
            speak;
    };

    SideFields(const QString& title, const Ids& ids, QWidget* parent);

    // Shows a stored side: its text, picture, whether it has a recording, and its URL.
    void showSide(const QuestionSide& side);
    // Shows the side's picture, or its recording, after one was loaded from `fileName` or taken off (an empty
    // name).
    void showPicture(const QuestionSide& side, const QString& fileName);
    void showRecording(const QuestionSide& side, const QString& fileName);
    // Shows the side's picture, or none, in the preview.
    void showPreview(const QuestionSide& side);
    void clear();
    // The preview lets go of the picture it draws, before the question holding it goes.
    void releasePicture();
    void setLoaded(bool loaded);
    void focusText();

    QString typedText() const;
    // The URL as typed, without the single-byte spaces around it.
    QString typedUrl() const;

signals:
    void textEdited(bool empty);
    void urlEdited();
    // For the picture when `picture` is set, for the recording otherwise.
    void chooseRequested(bool picture);
    void removeRequested(bool picture);
    void playRequested();
    // The side's text, as typed, is to be read out and kept as its recording.
    void speakRequested();
    void openUrlRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut(QWidget* frame);

    QPlainTextEdit* m_text;
    ImageView* m_preview;
    QLineEdit* m_imageName;
    QPushButton* m_chooseImage;
    QPushButton* m_removeImage;
    QLineEdit* m_soundName;
    QPushButton* m_play;
    QPushButton* m_chooseSound;
    QPushButton* m_removeSound;
    QPushButton* m_speak;
    QLineEdit* m_url;
    QPushButton* m_openUrl;
    // Set while the program itself fills or empties the fields.
    bool m_filling = false;
};

} // namespace sumire
