#pragma once

#include "book/Question.h"

#include <QObject>

namespace sumire {

class EditSession;
class SideFields;

// One side of the question in the question editor, 問題 or 答え: what the user types into the side's fields,
// and the picture and recording chosen for it or taken off, go into the editor's session; its recording plays
// and its URL opens from there. What the session refuses is shown over `window`.
class SideEditor : public QObject {
    Q_OBJECT
public:
    SideEditor(EditSession& session, Question::Side which, SideFields& fields, QWidget* window);

signals:
    // After anything that may change what the save and undo buttons offer.
    void edited();

private:
    void chooseFile(DataFile kind);
    void removeContent(DataFile kind);
    void playSound();
    void recordSpeech();
    void openUrl();

    EditSession& m_session;
    const Question::Side m_which;
    SideFields& m_fields;
    QWidget* m_window;
};

} // namespace sumire
