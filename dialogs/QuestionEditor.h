#pragma once

#include "book/EditSession.h"
#include "platform/qt/NoticeBox.h"

#include <QDialog>

#include <array>
#include <optional>
#include <string>

namespace sumire {

class EditorColumn;
class Settings;
class SideFields;

// The dialog 問題編集 in which a teacher writes a book: the book's questions listed with their counts, one set
// of fields for each side of a question, and the buttons that add the question composed in them, or change or
// delete a stored one opened from the list. What is being edited, and the book it goes into, is the editor's
// EditSession: the controls turn into its calls and show the state it leaves. The editor owns the session's
// book while it runs; the quiz has closed its own before.
class QuestionEditor : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        CloseId = 1,
        DialogId = 104,
        ChooseBookId = 1000,
        ListId = 1026,
        QuestionTextId = 1027,
        AnswerTextId = 1028,
        QuestionPreviewId = 1029,
        AnswerPreviewId = 1030,
        QuestionImageNameId = 1031,
        AnswerImageNameId = 1032,
        QuestionImageId = 1033,
        AnswerImageId = 1034,
        QuestionPlayId = 1035,
        AnswerPlayId = 1036,
        QuestionSoundNameId = 1037,
        AnswerSoundNameId = 1038,
        QuestionSoundId = 1039,
        AnswerSoundId = 1040,
        UndoId = 1041,
        SaveNewId = 1042,
        DeleteId = 1043,
        OpenStoredId = 1044,
        CancelChangeId = 1045,
        SaveChangeId = 1046,
        QuestionImageRemoveId = 1047,
        AnswerImageRemoveId = 1048,
        QuestionSoundRemoveId = 1049,
        AnswerSoundRemoveId = 1050,
        QuestionUrlId = 1051,
        AnswerUrlId = 1052,
        QuestionOpenUrlId = 1053,
        AnswerOpenUrlId = 1054,
        ManageId = 1064,
        StatisticsId = 1065,
        QuestionSpeakId = 1413,
        AnswerSpeakId = 1414,
        SearchId = 1095,
        FindNextId = 1096,
        FindPreviousId = 1097,
    };
    using Mode = EditSession::Mode;

    // `dataDirectory` ends with "/"; the settings hold the password of the question management.
    QuestionEditor(const Settings& settings, std::string dataDirectory, QWidget* parent);
    ~QuestionEditor() override;

    // Opens the book at `indexPath` (shown as `name`) with its question `index` open for changing as the editor
    // starts, in place of the book selection.
    void startAt(const std::string& indexPath, const std::string& name, std::int32_t index);

    Mode mode() const { return m_session.mode(); }
    const EditBook& book() const { return m_session.book(); }

    // Esc and the close box: while a stored question is open they only leave it, as キャンセル does.
    void reject() override;
    // The book is closed, and its index written back, before the caller gets control again.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    SideFields* buildSide(Question::Side which, const QString& title);
    EditorColumn* buildColumn();
    SideFields& fields(Question::Side which) const;

    void chooseBook();
    void openBook(const std::string& indexPath, const std::string& name);
    void showStatistics();
    void showOpenError(const Book::Error& error, const std::string& path, const std::string& name);
    void closeEditor();
    void openStored(int row);
    void offerToDelete(int row);
    bool save();
    void deleteQuestion();
    // Removes question `index` and lists the book again; a failure is shown.
    void removeQuestion(std::int32_t index);
    // Shows `error`, and ends the editor when the book is unfit for more edits.
    void showEditError(const Error& error);
    void manage();
    void find(const QString& text, bool forward);

    // The save and undo buttons as the last edit leaves them.
    void showEditState();
    // Before anything that drops the fields: true to go on, false when the user chose to stay.
    bool resolvePending();
    void clearFields();
    // The buttons of the session's mode.
    void showMode();
    void setBookLoaded(bool loaded);
    void fillList();
    void showQuestion();
    // The texts and URLs typed; false, with the refusal shown, for a character that cannot be stored.
    bool collectFields(std::array<EditSession::Typed, 2>& typed);

    const Settings& m_settings;
    std::string m_dataDirectory;
    // Before the session, which tells it what the book has to say until the session is gone.
    NoticeBox m_notices;
    EditSession m_session;
    // The mode the buttons were last laid out for.
    Mode m_shownMode = Mode::Composing;
    bool m_started = false;
    // Where startAt asked the editor to begin: the book's index path and name, and the question.
    std::optional<std::pair<std::string, std::string>> m_startBook;
    std::int32_t m_startIndex = 0;

    std::array<SideFields*, 2> m_sides{};
    EditorColumn* m_column = nullptr;
};

} // namespace sumire
