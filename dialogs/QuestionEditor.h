#pragma once

#include "book/EditBook.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

namespace sumire {

class ImageView;
class PictureButton;
class QuestionListModel;
class Settings;

// The dialog 問題編集 in which a teacher writes a book: the book's questions listed with their counts, one set
// of fields for each side of a question, and the buttons that add the question composed in them, or change or
// delete a stored one opened from the list. The editor owns its book while it runs; the quiz has closed its
// own before.
class QuestionEditor : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        CloseId = 1,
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
    };
    // Whether the fields compose a new question or change the stored one opened from the list.
    enum class Mode { Composing, Changing };

    // `dataDirectory` ends with "/"; the settings hold the password of the question management.
    QuestionEditor(const Settings& settings, std::string dataDirectory, QWidget* parent);
    ~QuestionEditor() override;

    Mode mode() const { return m_mode; }
    const EditBook& book() const { return m_book; }

    // Esc and the close box: while a stored question is open they only leave it, as キャンセル does.
    void reject() override;
    // The book is closed, and its index written back, before the caller gets control again.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SideControls {
        QPlainTextEdit* text;
        ImageView* preview;
        QLineEdit* imageName;
        QPushButton* chooseImage;
        QPushButton* removeImage;
        QLineEdit* soundName;
        QPushButton* chooseSound;
        QPushButton* removeSound;
        QPushButton* play;
        QLineEdit* url;
        QPushButton* openUrl;
    };

    QWidget* buildSide(Question::Side which, const QString& title);
    QWidget* buildButtons();
    SideControls& controls(Question::Side which);

    // The question the fields stand for: the one being composed (none until first needed) or the book's
    // selected question.
    EditQuestion* current();
    EditQuestion& currentOrNew();

    void chooseBook();
    void showOpenError(const Error& error, const std::string& name);
    void closeEditor();
    void openStored(int row);
    void openSelected();
    void offerToDelete(int row);
    bool save();
    bool saveNew();
    bool saveChanges();
    void deleteQuestion();
    // Selects with `select`, removes the selected question and lists the book again; a failure is shown.
    void removeQuestion(const std::function<void()>& select);
    void chooseFile(Question::Side which, DataFile kind);
    void removeContent(Question::Side which, DataFile kind);
    void playSound(Question::Side which);
    void openUrl(Question::Side which);
    void manage();

    void noteChange();
    // Before anything that drops the fields: true to go on, false when the user chose to stay.
    bool resolvePending();
    void clearFields();
    void setMode(Mode mode);
    void setBookLoaded(bool loaded);
    void fillList();
    void showQuestion();
    // Takes the texts and URLs into `question`; false, with nothing changed, for a character that cannot be stored.
    bool collectFields(EditQuestion& question);
    void updateUrlButton(Question::Side which);

    const Settings& m_settings;
    std::string m_dataDirectory;
    EditBook m_book;
    std::string m_bookPath;
    Mode m_mode = Mode::Composing;
    bool m_edited = false;
    bool m_saveEnabled = false;
    bool m_started = false;
    // Set while the program itself fills or empties the fields, which is no change by the user.
    bool m_filling = false;
    std::unique_ptr<EditQuestion> m_composed;

    std::array<SideControls, 2> m_sides{};
    QTreeView* m_list = nullptr;
    QuestionListModel* m_model = nullptr;
    QPushButton* m_openStored = nullptr;
    QPushButton* m_saveNew = nullptr;
    QPushButton* m_saveChange = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_cancelChange = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_chooseBook = nullptr;
    QPushButton* m_close = nullptr;
    PictureButton* m_manage = nullptr;
};

} // namespace sumire
