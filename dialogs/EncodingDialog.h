#pragma once

#include "import/EncodingQuestion.h"

#include <QDialog>

#include <map>

class QRadioButton;

namespace sumire {

// Asks which encoding a file to import is in, when it reads as text in several: each reading's first lines stand
// side by side under a choice of its encoding, the likely one chosen at first.
class EncodingDialog : public QDialog {
    Q_OBJECT
public:
    // The controls' ids, which are their object names: a choice and a preview for each encoding.
    enum ControlId {
        DialogId = 130,
        Utf8Id = 1301,
        Utf16Id = 1302,
        Cp932Id = 1303,
        EucJpId = 1304,
        // The preview of an encoding is its choice's id plus this.
        PreviewOffset = 10,
        OkId = 1,
        CancelId = 2,
    };

    EncodingDialog(const EncodingQuestion& question, QWidget* parent);

    // The id of `encoding`'s choice.
    static int choiceId(TextDecoder::Encoding encoding);
    // The encoding chosen.
    TextDecoder::Encoding chosen() const;

private:
    std::map<TextDecoder::Encoding, QRadioButton*> m_choices;
};

} // namespace sumire
