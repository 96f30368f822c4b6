/*
 * Builds one column for each reading of the file, a radio button above a read-only preview, and
 * keeps the buttons in a map by encoding. The dialog only records the choice: the caller runs it
 * and asks chosen() after it was accepted. The question must hold at least one reading, and its
 * likely encoding must be among them.
 */
#include "dialogs/EncodingDialog.h"

#include "platform/qt/DialogUnits.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/NamedControl.h"
#include "platform/qt/ScreenFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace sumire {

namespace {

QString utf8(const std::string& text)
{
    // The length is passed along, so a zero byte in the text does not end it early.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString captionOf(TextDecoder::Encoding encoding)
{
    switch (encoding) {
    case TextDecoder::Encoding::Cp932:
        return QStringLiteral("cp932 (Shift_JIS)");
    default:
        return QString::fromLatin1(TextDecoder::name(encoding));
    }
}

} // namespace

EncodingDialog::EncodingDialog(const EncodingQuestion& question, QWidget* parent) : QDialog(parent)
{
    NamedControl::name(this, DialogId);
    setWindowTitle(QStringLiteral("文字コードの選択"));
    setFont(JapaneseFonts::pointFont(12));
    const DialogUnits units(font());

    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("%1\nは次のどの文字コードとしても読めます。正しく読めているものを選んで"
                                            "ください。")
                                 .arg(utf8(question.file)),
                             this);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* readings = new QHBoxLayout;
    for (const EncodingQuestion::Reading& reading : question.readings) {
        // A preview's id is derived from its choice's: Cp932 has 1303 and 1313. Choices end at
        // 1304 and previews begin at 1311, so they do not collide.
        const int id = choiceId(reading.encoding);
        auto* column = new QVBoxLayout;
        // The dialog is the parent of every choice, which makes them exclude each other although
        // they stand in separate columns.
        auto* choice = NamedControl::name(new QRadioButton(captionOf(reading.encoding), this), id);
        choice->setChecked(reading.encoding == question.likely);
        auto* preview = NamedControl::name(new QPlainTextEdit(utf8(reading.firstLines), this), id + PreviewOffset);
        preview->setReadOnly(true);
        preview->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Keeps the previews out of the Tab order, while a click still allows selecting and
        // copying.
        preview->setFocusPolicy(Qt::ClickFocus);
        column->addWidget(choice);
        column->addWidget(preview, 1);
        readings->addLayout(column, 1);
        m_choices[reading.encoding] = choice;
    }
    layout->addLayout(readings, 1);

    auto* ok = NamedControl::name(new QPushButton(QStringLiteral("取り込む(&O)"), this), OkId);
    ok->setDefault(true);
    auto* cancel = NamedControl::name(new QPushButton(QStringLiteral("キャンセル"), this), CancelId);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // The width grows with the number of readings: two give 120 * 2 + 20 = 260 dialog units.
    ScreenFit::resize(this, units.size(120 * static_cast<int>(question.readings.size()) + 20, 120));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // at() throws std::out_of_range when the likely encoding has no reading, instead of adding a
    // null button to the map.
    m_choices.at(question.likely)->setFocus();
}

// Utf8 and any encoding without a case of its own share Utf8Id.
int EncodingDialog::choiceId(TextDecoder::Encoding encoding)
{
    switch (encoding) {
    case TextDecoder::Encoding::Utf16:
        return Utf16Id;
    case TextDecoder::Encoding::Cp932:
        return Cp932Id;
    case TextDecoder::Encoding::EucJp:
        return EucJpId;
    default:
        return Utf8Id;
    }
}

TextDecoder::Encoding EncodingDialog::chosen() const
{
    for (const auto& [encoding, choice] : m_choices) {
        if (choice->isChecked()) {
            return encoding;
        }
    }
    // Reached only if no choice is checked. The map is not empty here, since the constructor's
    // at() found an entry in it.
    return m_choices.begin()->first;
}

} // namespace sumire
