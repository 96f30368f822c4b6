/*
 * Connects the signals of one side's fields to the edit session and reports the outcome back to
 * the fields. A typical action asks the user, changes the session, refreshes the fields from the
 * session's question and then emits `edited()`. A failure or a cancelled choice returns before
 * that signal, so listeners hear of changes that went through. Playing the recording and opening
 * the URL change nothing and emit nothing.
 */
#include "dialogs/SideEditor.h"

#include "book/EditSession.h"
#include "content/ContentFile.h"
#include "content/ImagePlugins.h"
#include "dialogs/SideFields.h"
#include "platform/qt/Cp932Text.h"
#include "platform/qt/DesktopUrlOpener.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/MessageBox.h"
#include "speech/Speaker.h"
#include "storage/DataStream.h"

#include <QFile>

namespace sumire {

namespace {

// The editor names a file it cannot load in its own words, the stream's, the picture's and the sound's, as it
// always has; the tool and the import give the file's name and the system's reason instead.
Error loadError(const ContentFile::Error& error)
{
    // Kinds without a case of their own are reported as a stream that could not be opened.
    switch (error.kind()) {
    case ContentFile::NotImage:
        return Image::Error(Image::UnknownFormat);
    case ContentFile::SoundTooLarge:
        return Sound::Error(Sound::LoadFailed);
    default:
        return DataStream::Error(DataStream::OpenFailed);
    }
}

const QString kImageTitle = QStringLiteral("画像データ読み込み");
const QString kSoundTitle = QStringLiteral("音声データ読み込み");
// A filter is a row of label and pattern pairs separated by '|', with "||" at the end.
const QString kSoundFilter = QStringLiteral("音声ファイル|*.WAV|WAVファイル(*.WAV)|*.WAV|全てのファイル(*.*)|*.*||");

// The image formats of the program, and in the first choice also whatever the installed plug-ins read.
QString imageFilter()
{
    QString patterns = QStringLiteral("*.BMP;*.PNG;*.JPG;*.JPEG;*.GIF");
    for (const std::string& pattern : ImagePlugins::patterns()) {
        const QString upper = QString::fromStdString(pattern).toUpper();
        // Whole entries are compared in upper case, so "*.jpg" from a plug-in is found as "*.JPG"
        // and skipped, while "*.tif" is appended as ";*.TIF". A plain substring search would
        // wrongly find "*.JP" inside "*.JPG".
        if (!patterns.split(';').contains(upper)) {
            patterns += QLatin1Char(';') + upper;
        }
    }
    return QStringLiteral("画像ファイル|%1|BMPファイル(*.BMP)|*.BMP|PNGファイル(*.PNG)|*.PNG|"
                          "JPEGファイル(*.JPG)|*.JPG;*.JPEG|全てのファイル(*.*)|*.*||")
        .arg(patterns);
}

// A path as the file system has it, from what the file dialog returns.
std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// The fields' signals tell picture from recording by a bool, the session by a DataFile; this is
// the one place that translates.
DataFile kindOf(bool picture)
{
    return picture ? DataFile::Images : DataFile::Sounds;
}

} // namespace

// The window owns this object as its QObject parent. The session and the fields are held by
// reference, so both must remain alive as long as signals can arrive.
SideEditor::SideEditor(EditSession& session, Question::Side which, SideFields& fields, QWidget* window)
    : QObject(window),
      m_session(session),
      m_which(which),
      m_fields(fields),
      m_window(window)
{
    // The session is told before `edited()` goes out, so a listener that asks the session finds
    // the new state. Only whether the text is empty is passed on; the text itself stays in the
    // fields.
    connect(&fields, &SideFields::textEdited, this, [this](bool empty) {
        m_session.editText(m_which, empty);
        emit edited();
    });
    connect(&fields, &SideFields::urlEdited, this, [this] {
        m_session.editUrl();
        emit edited();
    });
    connect(&fields, &SideFields::chooseRequested, this, [this](bool picture) { chooseFile(kindOf(picture)); });
    connect(&fields, &SideFields::removeRequested, this, [this](bool picture) { removeContent(kindOf(picture)); });
    connect(&fields, &SideFields::playRequested, this, &SideEditor::playSound);
    connect(&fields, &SideFields::speakRequested, this, &SideEditor::recordSpeech);
    connect(&fields, &SideFields::openUrlRequested, this, &SideEditor::openUrl);
}

void SideEditor::chooseFile(DataFile kind)
{
    const bool image = kind == DataFile::Images;
    const QString chosen =
        FileDialog::openFile(m_window, image ? kImageTitle : kSoundTitle, image ? imageFilter() : kSoundFilter);
    if (chosen.isEmpty()) {
        return;
    }
    const std::string path = nativePath(chosen);
    try {
        if (image) {
            // Loading comes first: if it throws, the fields still show the earlier picture and
            // file name. The side is then read back from the session rather than from the file.
            m_session.loadImage(m_which, path);
            m_fields.showPicture(m_session.question().side(m_which), chosen);
        } else {
            m_session.loadSound(m_which, path);
            m_fields.showRecording(m_session.question().side(m_which), chosen);
        }
    } catch (const ContentFile::Error& error) {
        // A content file's error is reworded by `loadError()`; the handler below shows other
        // errors as they are.
        MessageBox::warning(m_window, loadError(error));
        return;
    } catch (const Error& error) {
        MessageBox::warning(m_window, error);
        return;
    }
    emit edited();
}

void SideEditor::removeContent(DataFile kind)
{
    const bool image = kind == DataFile::Images;
    // With nothing registered there is neither a question to the user nor an `edited()`.
    if (!m_session.question().side(m_which).has(kind)) {
        return;
    }
    const QString text =
        image ? QStringLiteral("画像の登録を解除します。") : QStringLiteral("音声の登録を解除します。");
    if (MessageBox::show(m_window, text, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
                         QMessageBox::Cancel) != QMessageBox::Ok) {
        return;
    }
    m_session.removeContent(m_which, kind);
    const QuestionSide& side = m_session.question().side(m_which);
    // Must follow the removal directly, with nothing between that could repaint: the preview was
    // given a bare pointer to the picture just taken off. The empty name also clears the file
    // field.
    image ? m_fields.showPicture(side, QString()) : m_fields.showRecording(side, QString());
    emit edited();
}

void SideEditor::playSound()
{
    try {
        m_session.playSound(m_which);
    } catch (const Sound::Error& error) {
        MessageBox::warning(m_window, error);
    }
}

// The text as typed, saved or not, is what the user hears and keeps.
void SideEditor::recordSpeech()
{
    try {
        // Encoding and speaking both finish before the session is touched, so text with a
        // character CP932 lacks, such as an emoji, ends in a warning and the side keeps its
        // earlier recording.
        Sound speech = Speaker().speak(Cp932Text::encodeLines(m_fields.typedText()));
        m_session.setSound(m_which, std::move(speech));
    } catch (const Cp932::Unencodable& fault) {
        MessageBox::warning(m_window, Cp932Text::unencodableMessage(fault));
        return;
    } catch (const Error& error) {
        MessageBox::warning(m_window, error);
        return;
    }
    // A spoken recording has no file, so this label takes the place of the name.
    m_fields.showRecording(m_session.question().side(m_which), QStringLiteral("(読み上げ)"));
    emit edited();
}

void SideEditor::openUrl()
{
    const QString typed = m_fields.typedUrl();
    if (typed.isEmpty()) {
        return;
    }
    try {
        const std::string url = Cp932Text::encode(typed);
        // Opens what is typed at this moment, whether saved or not. The call is static and gets
        // the encoded URL as its argument, so the session's question plays no part.
        const UrlOpener::Result result = EditSession::openUrl(url);
        if (result != UrlOpener::Result::Opened) {
            MessageBox::warning(m_window, DesktopUrlOpener::failureMessage(result, url));
        }
    } catch (const Cp932::Unencodable& fault) {
        MessageBox::warning(m_window, Cp932Text::unencodableMessage(fault));
    }
}

} // namespace sumire
