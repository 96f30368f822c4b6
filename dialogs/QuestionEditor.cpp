/*
 * Turns the controls of the question editing dialog into calls on one EditSession, then brings the
 * controls in line with the state the session is left in. Signals from the button column arrive
 * here, and an action that would drop the typed fields first passes resolvePending, which may
 * save, discard or stop it. Saving gathers both sides' entries, hands them to the session, mends
 * the list by one row and empties the fields. The previews borrow their picture data from the
 * session's question, so they release it before the session closes or is destroyed.
 */
#include "dialogs/QuestionEditor.h"

#include "book/QuestionTexts.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/EditorColumn.h"
#include "dialogs/ManageDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/PendingEditPrompt.h"
#include "dialogs/QuestionListModel.h"
#include "dialogs/SideEditor.h"
#include "dialogs/SideFields.h"
#include "dialogs/StatisticsLoader.h"
#include "learning/LearningRecord.h"
#include "learning/ReviewScheduler.h"
#include "library/Preferences.h"
#include "library/ProgramFolder.h"
#include "platform/qt/Cp932Text.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/ScreenFit.h"

#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace sumire {

namespace {

using Side = Question::Side;

constexpr Side kSides[] = {Side::Question, Side::Answer};

// The place of a side in m_sides, in kIds and in the array of typed entries: 0 for the question, 1
// for the answer. All three must keep this order, since collectFields walks the sides by plain
// index.
constexpr std::size_t indexOf(Side which)
{
    return which == Side::Question ? 0 : 1;
}

using Id = QuestionEditor::ControlId;
// The question's ids come first and the answer's second, because buildSide picks a row by indexOf.
// Within a row the order is that of the members of SideFields::Ids; two ids swapped by mistake
// would still compile.
constexpr SideFields::Ids kIds[] = {
    {Id::QuestionTextId, Id::QuestionPreviewId, Id::QuestionImageNameId, Id::QuestionImageId, Id::QuestionImageRemoveId,
     Id::QuestionSoundNameId, Id::QuestionSoundId, Id::QuestionSoundRemoveId, Id::QuestionPlayId, Id::QuestionUrlId,
     Id::QuestionOpenUrlId, Id::QuestionSpeakId},
    {Id::AnswerTextId, Id::AnswerPreviewId, Id::AnswerImageNameId, Id::AnswerImageId, Id::AnswerImageRemoveId,
     Id::AnswerSoundNameId, Id::AnswerSoundId, Id::AnswerSoundRemoveId, Id::AnswerPlayId, Id::AnswerUrlId,
     Id::AnswerOpenUrlId, Id::AnswerSpeakId},
};

} // namespace

// Builds the sides and the column before calling showMode and setBookLoaded, which reach through
// m_sides and m_column. The dialog starts with no book open; the first showEvent brings one in.
QuestionEditor::QuestionEditor(const Settings& settings, std::string dataDirectory, QWidget* parent)
    : QDialog(parent),
      m_settings(settings),
      m_dataDirectory(std::move(dataDirectory)),
      m_session(m_notices)
{
    setObjectName(QString::number(DialogId));
    setWindowTitle(QStringLiteral("問題編集"));
    setFont(JapaneseFonts::pointFont(9));
    // Measured after setFont, because the units are worked out from the dialog's own font.
    const DialogUnits units(font());

    auto* fields = new QWidget;
    auto* sides = new QVBoxLayout(fields);
    sides->addWidget(buildSide(Side::Question, QStringLiteral("問題")));
    sides->addWidget(buildSide(Side::Answer, QStringLiteral("答え")));
    // On a small screen, or at a large scale, the fields scroll rather than squeezing, while the list and the
    // buttons beside them stay in view; Tab scrolls to the field it reaches.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Lets the fields widen with the dialog; otherwise they would keep their own size inside the
    // scroll area.
    scroll->setWidgetResizable(true);
    scroll->setWidget(fields);
    auto* outer = new QHBoxLayout(this);
    // The fields keep their own margins inside the scroll area; the column keeps the dialog's.
    const QMargins margins = outer->contentsMargins();
    outer->setContentsMargins(0, margins.top(), margins.right(), margins.bottom());
    outer->addWidget(scroll, 1);
    EditorColumn* column = buildColumn();
    outer->addWidget(column);
    const QSize whole(
        fields->sizeHint().width() + outer->spacing() + column->sizeHint().width() + margins.right() + 2,
        std::max(fields->sizeHint().height(), column->sizeHint().height() + margins.top() + margins.bottom()) + 2);
    // The larger value is taken in each direction: if the units gave 600 by 500 and the contents
    // needed 640 by 480, 640 by 500 would be asked for.
    ScreenFit::resize(this, units.size(379, 329).expandedTo(whole));

    showMode();
    setBookLoaded(false);
}

// Covers an editor destroyed without passing through done. The side fields are child widgets,
// which the base class deletes only after the members, m_session among them, are gone.
QuestionEditor::~QuestionEditor()
{
    // The previews point into the question; they let go before it does.
    for (SideFields* side : m_sides) {
        side->releasePicture();
    }
}

// The SideEditor works on the same session as the dialog, so what it changes there is what
// showEditState reads when edited is emitted. Entering the side in m_sides is what lets fields()
// and the loops over both sides find it.
SideFields* QuestionEditor::buildSide(Side which, const QString& title)
{
    auto* side = new SideFields(title, kIds[indexOf(which)], this);
    auto* editor = new SideEditor(m_session, which, *side, this);
    connect(editor, &SideEditor::edited, this, &QuestionEditor::showEditState);
    m_sides[indexOf(which)] = side;
    return side;
}

EditorColumn* QuestionEditor::buildColumn()
{
    m_column = new EditorColumn(this);
    connect(m_column, &EditorColumn::openRequested, this, &QuestionEditor::openStored);
    connect(m_column, &EditorColumn::saveRequested, this, &QuestionEditor::save);
    // Leaving a stored question takes no more than resolving it: a successful save and a discard
    // both end in clearFields. The returned bool has no use here.
    connect(m_column, &EditorColumn::leaveRequested, this, &QuestionEditor::resolvePending);
    connect(m_column, &EditorColumn::deleteRequested, this, &QuestionEditor::deleteQuestion);
    connect(m_column, &EditorColumn::chooseBookRequested, this, &QuestionEditor::chooseBook);
    connect(m_column, &EditorColumn::statisticsRequested, this, &QuestionEditor::showStatistics);
    connect(m_column, &EditorColumn::closeRequested, this, &QuestionEditor::closeEditor);
    connect(m_column, &EditorColumn::manageRequested, this, &QuestionEditor::manage);
    connect(m_column, &EditorColumn::findRequested, this, &QuestionEditor::find);
    connect(new QShortcut(QKeySequence::Find, this), &QShortcut::activated, m_column, &EditorColumn::focusSearch);
    // Called when the list first needs a row's texts. It asks the session for its book at that
    // moment, so the source need not be set again when another book is opened.
    m_column->questions().setLinesSource(
        [this](std::int32_t index) { return QuestionTexts::firstLines(m_session.book(), index); });
    return m_column;
}

SideFields& QuestionEditor::fields(Side which) const
{
    return *m_sides[indexOf(which)];
}

void QuestionEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown; the flag keeps the start to the first.
    if (!m_started) {
        m_started = true;
        if (m_startBook) {
            // Queued, so that the dialogs and messages of the start run from the event loop once
            // this show event is over, instead of nesting inside it.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    openBook(m_startBook->first, m_startBook->second);
                    // openBook shows a failure itself and returns nothing, so the book's state
                    // tells whether there is a question to open.
                    if (m_session.book().isOpen()) {
                        openStored(m_startIndex);
                    }
                },
                Qt::QueuedConnection);
            return;
        }
        QMetaObject::invokeMethod(this, &QuestionEditor::chooseBook, Qt::QueuedConnection);
    }
}

// Only stores the request, which the first showEvent reads, so it has to be called before the
// editor is shown. The index counts from 0, as the list's rows do.
void QuestionEditor::startAt(const std::string& indexPath, const std::string& name, std::int32_t index)
{
    m_startBook.emplace(indexPath, name);
    m_startIndex = index;
}

// The first branch never closes the dialog, even when the edit is saved or discarded, so leaving
// the editor from a stored question takes a second Esc. The other branch ends in accept, so
// closing by Esc normally gives the result Accepted.
void QuestionEditor::reject()
{
    if (m_session.mode() == Mode::Changing) {
        resolvePending();
        return;
    }
    closeEditor();
}

// Both accept and QDialog::reject end here, which makes it the one place where the session is
// closed. The order matters: the previews let go of the question, then the session closes, and
// only then does QDialog::done end the dialog.
void QuestionEditor::done(int result)
{
    for (SideFields* side : m_sides) {
        side->releasePicture();
    }
    m_session.close();
    QDialog::done(result);
}

void QuestionEditor::closeEditor()
{
    if (resolvePending()) {
        accept();
    }
}

// The pending edit is settled before the selection opens. Cancelling the selection therefore keeps
// the present book, but does not bring back an edit that was just discarded.
void QuestionEditor::chooseBook()
{
    if (!resolvePending()) {
        return;
    }
    BookSelectDialog dialog(m_dataDirectory, this);
    dialog.setPreselectPath(m_session.path());
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    openBook(dialog.chosenPath(), dialog.chosenName());
}

// Title, fields and list follow the new book only after the session's open has returned. When it
// throws, they are all set to the state without a book, so that they agree with the session.
void QuestionEditor::openBook(const std::string& indexPath, const std::string& name)
{
    try {
        m_session.open(indexPath);
        setWindowTitle(QStringLiteral("問題編集：") + QString::fromUtf8(name.data(), qsizetype(name.size())));
        setBookLoaded(true);
        fillList();
    } catch (const Book::Error& error) {
        showOpenError(error, indexPath, name);
        // Rows and a title of a book that is no longer open would only mislead.
        setWindowTitle(QStringLiteral("問題編集"));
        m_column->fill({});
        setBookLoaded(false);
    }
}

// A book on files that cannot be written fails as if its index were missing; the user is told what is wrong.
void QuestionEditor::showOpenError(const Book::Error& error, const std::string& path, const std::string& name)
{
    if (EditSession::cannotBeWritten(error, path)) {
        MessageBox::warning(this, QStringLiteral("問題集【%1】は書き込みできないため、編集できません。")
                                      .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
        return;
    }
    MessageBox::warning(this, error);
}

// The row is also the question's index in the book. The session has three answers: true, and the
// question is shown; false, for contents that cannot be read, and deletion is offered; or an
// error, which is shown and leaves the fields emptied by resolvePending.
void QuestionEditor::openStored(int row)
{
    if (!resolvePending()) {
        return;
    }
    try {
        if (!m_session.openStored(row)) {
            offerToDelete(row);
            return;
        }
    } catch (const Book::Error& error) {
        MessageBox::warning(this, error);
        return;
    }
    showMode();
    showQuestion();
}

// A question whose contents cannot be read could never be opened again, nor changed: deleting it is all that
// is left, and it is offered at once.
void QuestionEditor::offerToDelete(int row)
{
    // The user sees numbers from 1, as in the list's first column: row 4 is asked about as 問題 5.
    if (!MessageBox::askYesNo(this,
                              QStringLiteral("問題 %1 は壊れているため開けません。\n"
                                             "この問題を削除しますか？")
                                  .arg(row + 1),
                              QMessageBox::Warning)) {
        return;
    }
    removeQuestion(row);
}

// Stores the entries as a new question or over the one being changed, as the session's mode says.
// True means that they are stored and the fields are empty again; on false the typed texts are
// still in the fields, which resolvePending relies on to stop its caller.
bool QuestionEditor::save()
{
    std::array<EditSession::Typed, 2> typed;
    if (!collectFields(typed)) {
        return false;
    }
    // The warnings only inform: the save goes on once they have been closed.
    for (const std::string& warning : m_session.warningsBeforeSaving(typed)) {
        MessageBox::warning(this, QString::fromStdString(warning));
    }
    // Mode and index are noted before the save, since afterwards the session need not remember
    // what it has just stored.
    const bool adding = m_session.mode() == Mode::Composing;
    const std::int32_t changing = m_session.changingIndex();
    try {
        m_session.save(typed);
    } catch (const Error& error) {
        // A failed change empties the stored question: the previews must not draw what it held.
        for (const Side which : kSides) {
            fields(which).showPreview(m_session.question().side(which));
        }
        showEditError(error);
        return false;
    }
    // One row is mended instead of the whole list being filled again: a new question gets a row at
    // the end, a changed one keeps its counts and has its texts read afresh.
    if (adding) {
        m_column->appendNew();
    } else {
        m_column->questions().forgetLines(changing);
    }
    // This also makes the session discard its edit, so it may run only after the save has
    // succeeded.
    clearFields();
    return true;
}

// The index is noted first because resolving the edit clears the session's hold on the question.
// Choosing to stay, or a save that fails, calls the deletion off.
void QuestionEditor::deleteQuestion()
{
    const std::int32_t index = m_session.changingIndex();
    if (resolvePending()) {
        removeQuestion(index);
    }
}

// After a failure that leaves the session usable, the list is still filled again, so that it shows
// what the book now holds. If the session has ended, showEditError has already closed the dialog
// and there is nothing to list.
void QuestionEditor::removeQuestion(std::int32_t index)
{
    try {
        m_session.remove(index);
    } catch (const Error& error) {
        showEditError(error);
        if (m_session.ended()) {
            return;
        }
    }
    fillList();
}

void QuestionEditor::showEditError(const Error& error)
{
    MessageBox::warning(this, error);
    if (m_session.ended()) {
        // The base class is named on purpose: this class's own reject would ask about the pending
        // edit and could keep the dialog open on a session that has ended.
        QDialog::reject();
    }
}

void QuestionEditor::showStatistics()
{
    if (!resolvePending()) {
        return;
    }
    const ProgramFolder folder = ProgramFolder::holding(m_dataDirectory);
    LearningRecord record(folder.recordFile());
    Preferences preferences(folder.preferencesFile());
    preferences.load();
    // The retention is a percentage and the scheduler takes a fraction, so 90 is passed as 0.9. An
    // empty result means that no question was chosen to be opened.
    const std::optional<std::int32_t> chosen =
        StatisticsLoader::run(m_session.book(), record, folder.bookKey(m_session.path()),
                              ReviewScheduler(preferences.retention() / 100.0), this);
    if (chosen) {
        openStored(*chosen);
    }
}

// The password is asked for on each visit, before the management dialog is built.
void QuestionEditor::manage()
{
    PasswordDialog password(m_settings, this);
    if (password.exec() != QDialog::Accepted) {
        return;
    }
    ManageDialog dialog(m_session.book(), this);
    dialog.exec();
    // The list holds copies of the counts, so a reset made in the book stays unseen until the rows
    // are filled again.
    if (dialog.resetDone()) {
        fillList();
    }
}

// The search sets out from the selected row. A hit is pointed out in the list and not opened here,
// so no pending edit has to be resolved first.
void QuestionEditor::find(const QString& text, bool forward)
{
    const std::optional<std::int32_t> found =
        QuestionTexts::find(m_session.book(), text.toStdString(), m_column->selectedRow(), forward);
    if (!found) {
        MessageBox::information(this, QStringLiteral("「%1」を含む問題は見つかりませんでした。").arg(text));
        return;
    }
    m_column->showFound(*found);
}

void QuestionEditor::showEditState()
{
    m_column->showEditState(m_session.mode(), m_session.edited(), m_session.canSave());
}

// With nothing pending, the answer is Discard without a prompt, so callers need not check first.
// The fields are then emptied all the same and the focus moves to the question's text.
bool QuestionEditor::resolvePending()
{
    switch (PendingEditPrompt::ask(this, m_session.pending())) {
    case PendingEditPrompt::Choice::Save:
        // A save that failed keeps the fields, and with them what the user wanted kept.
        return save();
    case PendingEditPrompt::Choice::Discard:
        clearFields();
        return true;
    case PendingEditPrompt::Choice::Stay:
        break;
    }
    return false;
}

// The session discards after the fields are emptied, so that any edit reported by the emptying
// itself is dropped too. The buttons are laid out again only if this changed the mode.
void QuestionEditor::clearFields()
{
    for (SideFields* side : m_sides) {
        side->clear();
    }
    m_session.discard();
    showEditState();
    m_sides[0]->focusText();
    if (m_shownMode != m_session.mode()) {
        showMode();
    }
}

void QuestionEditor::showMode()
{
    m_shownMode = m_session.mode();
    m_column->showMode(m_shownMode, m_session.book().isOpen());
}

void QuestionEditor::setBookLoaded(bool loaded)
{
    m_column->setBookLoaded(loaded);
    for (SideFields* side : m_sides) {
        side->setLoaded(loaded);
    }
    if (loaded) {
        m_sides[0]->focusText();
    } else {
        m_column->focusChooseBook();
    }
}

void QuestionEditor::fillList()
{
    m_column->fill(m_session.book().records());
}

void QuestionEditor::showQuestion()
{
    for (const Side which : kSides) {
        fields(which).showSide(m_session.question().side(which));
    }
}

// Encoding stops at the first character that cannot be stored, so on false the array may be only
// partly filled and must not be used. For the message, the texts and URLs of both sides are
// therefore gone through again.
bool QuestionEditor::collectFields(std::array<EditSession::Typed, 2>& typed)
{
    try {
        for (std::size_t i = 0; i < m_sides.size(); ++i) {
            typed[i].text = Cp932Text::encodeLines(m_sides[i]->typedText());
            typed[i].url = Cp932Text::encode(m_sides[i]->typedUrl());
        }
    } catch (const Cp932::Unencodable&) {
        // Every character that cannot be stored is named at once, so that one pass mends them all.
        QString all;
        for (const SideFields* side : m_sides) {
            all += side->typedText() + side->typedUrl();
        }
        MessageBox::warning(this, Cp932Text::unencodableMessage(Cp932::refusedCharacters(all.toStdString())));
        return false;
    }
    return true;
}

} // namespace sumire
