/*
 * Builds the controls for one side, fills them from a QuestionSide and turns user input into
 * signals, without changing the question itself. Qt's change signals also fire when the program
 * sets a field, so `m_filling` is raised around such fills to keep them from being reported as
 * edits. The preview works on a bare pointer into the side it was shown, which ties the order of
 * calls to that side's lifetime: `releasePicture()` or `clear()` has to come before the picture is
 * destroyed.
 */
#include "dialogs/SideFields.h"

#include "book/QuestionSide.h"
#include "content/UrlRule.h"
#include "dialogs/ByteLimit.h"
#include "dialogs/TypedText.h"
#include "platform/qt/Cp932Text.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/NamedControl.h"
#include "platform/qt/ResourcePicture.h"
#include "widgets/ImageView.h"

#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sumire {

SideFields::SideFields(const QString& title, const Ids& ids, QWidget* parent) : QGroupBox(title, parent)
{
    m_text = NamedControl::name(new QPlainTextEdit(this), ids.text);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on, as in every other field; Ctrl+Tab writes a tab into the text.
    m_text->setTabChangesFocus(true);
    // The filter catches Ctrl+Tab before the text field handles it; see `eventFilter()`.
    m_text->installEventFilter(this);

    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setFixedSize(DialogUnits(font()).size(79, 79));
    m_preview = NamedControl::name(new ImageView(frame), ids.preview);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_preview);

    // Makes the two file name fields, which the program fills and the user can only read and copy
    // from.
    const auto readOnly = [this](int id) {
        auto* field = NamedControl::name(new QLineEdit(this), id);
        field->setReadOnly(true);
        // A file name stays readable when the editor is narrowed; the editor scrolls instead.
        field->setMinimumWidth(DialogUnits(font()).x(48));
        return field;
    };
    m_imageName = readOnly(ids.imageName);
    m_chooseImage = NamedControl::button(QStringLiteral("参照"), ids.chooseImage, this);
    m_removeImage = NamedControl::button(QStringLiteral("解除"), ids.removeImage, this);
    m_soundName = readOnly(ids.soundName);
    m_speak = NamedControl::button(QStringLiteral("読み上げを録音"), ids.speak, this);
    m_speak->setToolTip(QStringLiteral("この面の文章を読み上げて、この面の音声にします"));
    // Made in the order they stand in the row, which is the order Tab takes.
    m_play = NamedControl::button(QStringLiteral("♪音声再生♪"), ids.play, this);
    m_chooseSound = NamedControl::button(QStringLiteral("参照"), ids.chooseSound, this);
    m_removeSound = NamedControl::button(QStringLiteral("解除"), ids.removeSound, this);
    m_url = NamedControl::name(new QLineEdit(this), ids.url);
    // The limit counts CP932 bytes, not characters: "a" uses one and "あ" two. The field owns the
    // validator as its parent.
    m_url->setValidator(new ByteLimit(static_cast<qsizetype>(UrlRule::kMaxBytes), &ByteLimit::cp932Bytes, m_url));
    m_openUrl = NamedControl::button(QStringLiteral("ブラウザで表示"), ids.openUrl, this);
    // No side is shown yet, so there is nothing to play or open.
    m_play->setEnabled(false);
    m_openUrl->setEnabled(false);

    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            emit textEdited(m_text->document()->isEmpty());
        }
    });
    connect(m_url, &QLineEdit::textChanged, this, [this] {
        // Runs during fills too, because the button must match a URL the program puts in; only the
        // report below is held back. Blanks alone leave the button disabled, yet typing them still
        // counts as an edit.
        m_openUrl->setEnabled(!typedUrl().isEmpty());
        if (!m_filling) {
            emit urlEdited();
        }
    });
    connect(m_chooseImage, &QPushButton::clicked, this, [this] { emit chooseRequested(true); });
    connect(m_chooseSound, &QPushButton::clicked, this, [this] { emit chooseRequested(false); });
    connect(m_removeImage, &QPushButton::clicked, this, [this] { emit removeRequested(true); });
    connect(m_removeSound, &QPushButton::clicked, this, [this] { emit removeRequested(false); });
    connect(m_play, &QPushButton::clicked, this, &SideFields::playRequested);
    connect(m_speak, &QPushButton::clicked, this, &SideFields::speakRequested);
    connect(m_openUrl, &QPushButton::clicked, this, &SideFields::openUrlRequested);
    // Comes last because the grid places controls that must all exist by now.
    layOut(frame);
}

void SideFields::layOut(QWidget* frame)
{
    const auto label = [this](const QString& text) {
        auto* made = new QLabel(text, this);
        made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return made;
    };
    // A row's picture and word, side by side at the right of the label column.
    const auto pictureLabel = [this, &label](const QString& picture, const QString& text) {
        // Made without a parent; `addLayout()` hands it to the grid, which then owns it.
        auto* pair = new QHBoxLayout;
        pair->addStretch();
        auto* shown = new QLabel(this);
        // The pixmap is requested for the screen's pixel ratio, so that it stays sharp on scaled
        // displays.
        shown->setPixmap(ResourcePicture::pixmap(picture, devicePixelRatioF()));
        pair->addWidget(shown);
        pair->addWidget(label(text));
        return pair;
    };
    auto* grid = new QGridLayout(this);
    grid->addWidget(frame, 0, 0, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(m_text, 0, 1, 1, 5);
    grid->addLayout(pictureLabel(QStringLiteral(":/images/brush110.png"), QStringLiteral("画像")), 1, 0);
    // Spans columns 1 to 3, the width that the row below divides among the recording's name, speak
    // and play. The choose and remove buttons of both rows therefore line up in columns 4 and 5.
    grid->addWidget(m_imageName, 1, 1, 1, 3);
    grid->addWidget(m_chooseImage, 1, 4);
    grid->addWidget(m_removeImage, 1, 5);
    grid->addLayout(pictureLabel(QStringLiteral(":/images/speaker109.png"), QStringLiteral("音声")), 2, 0);
    grid->addWidget(m_soundName, 2, 1);
    grid->addWidget(m_speak, 2, 2);
    grid->addWidget(m_play, 2, 3);
    grid->addWidget(m_chooseSound, 2, 4);
    grid->addWidget(m_removeSound, 2, 5);
    grid->addWidget(label(QStringLiteral("URL")), 3, 0);
    grid->addWidget(m_url, 3, 1, 1, 3);
    grid->addWidget(m_openUrl, 3, 4, 1, 2);
    // Only column 1 stretches, so extra width goes to the text and the name fields while the
    // buttons keep theirs.
    grid->setColumnStretch(1, 1);
}

// Leaves the two file name fields alone, as a stored side brings no file name. When moving from
// one question to another, names from an earlier choice remain until `clear()` or a later show
// call replaces them.
void SideFields::showSide(const QuestionSide& side)
{
    // `setPlainText()` and `setText()` emit their change signals before they return, so the flag
    // has to cover both calls.
    m_filling = true;
    m_text->setPlainText(side.hasText() ? Cp932Text::decodeLines(side.text->text()) : QString());
    showPreview(side);
    m_play->setEnabled(side.hasSound());
    // `supple` may be null, so it is tested before its URL is asked for.
    m_url->setText(side.supple && side.supple->HasUrl() ? Cp932Text::decode(side.supple->url()) : QString());
    // A long URL shows its beginning, where the site is named.
    m_url->setCursorPosition(0);
    m_filling = false;
}

void SideFields::showPicture(const QuestionSide& side, const QString& fileName)
{
    showPreview(side);
    m_imageName->setText(QDir::toNativeSeparators(fileName));
}

// The play button follows the side, not the name: after a removal the side has no sound and the
// button goes grey. On Windows, "C:/a/b.wav" is shown with backslashes.
void SideFields::showRecording(const QuestionSide& side, const QString& fileName)
{
    m_play->setEnabled(side.hasSound());
    m_soundName->setText(QDir::toNativeSeparators(fileName));
}

void SideFields::showPreview(const QuestionSide& side)
{
    // The pointer is borrowed from the side, so the side must keep its picture until another call
    // replaces it here.
    m_preview->setImage(side.hasImage() ? side.image.get() : nullptr);
}

void SideFields::clear()
{
    m_filling = true;
    m_text->clear();
    m_imageName->clear();
    m_soundName->clear();
    m_url->clear();
    // No change signal stands behind the play button, so it is reset by hand.
    m_play->setEnabled(false);
    m_openUrl->setEnabled(false);
    m_preview->setImage(nullptr);
    m_filling = false;
}

// Unlike `clear()`, this leaves the text, names and URL in place.
void SideFields::releasePicture()
{
    m_preview->setImage(nullptr);
}

void SideFields::setLoaded(bool loaded)
{
    // The play and open buttons are left out because they depend on content, not on loading.
    // `setLoaded(false)` alone does not disable them; `clear()` does.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_text, m_chooseImage, m_chooseSound, m_removeImage,
                                                           m_removeSound, m_speak, m_url}) {
        widget->setEnabled(loaded);
    }
}

void SideFields::focusText()
{
    m_text->setFocus();
}

QString SideFields::typedText() const
{
    return m_text->toPlainText();
}

QString SideFields::typedUrl() const
{
    // The enabling of the open button and the opening itself both use this trimmed form, so they
    // agree on what counts as empty.
    return TypedText::trimmed(m_url->text());
}

bool SideFields::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must equal Ctrl exactly, so a combination with a further modifier passes
        // on to the base class.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            // The insertion fires `textChanged`, so the tab is reported like any typed character.
            // Returning true consumes the key, which keeps the field from handling it as well.
            m_text->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace sumire
