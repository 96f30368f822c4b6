#include "dialogs/QuestionEditor.h"

#include "content/ImagePlugins.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/ByteLimit.h"
#include "dialogs/ManageDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/PictureButton.h"
#include "dialogs/QuestionListModel.h"
#include "dialogs/TypedText.h"
#include "platform/qt/Cp932Text.h"
#include "platform/qt/DesktopUrlOpener.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/FileDialog.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/ScreenFit.h"
#include "widgets/ImageView.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeView>
#include <QVBoxLayout>

namespace sumire {

namespace {

using Side = Question::Side;

constexpr Side kSides[] = {Side::Question, Side::Answer};
constexpr int kUrlBytes = 250;
constexpr int kColumnWidth = 50;
constexpr int kPictureSize = 16;

// The ids of one side's controls, in the order of SideControls.
struct SideIds {
    int text, preview, imageName, chooseImage, removeImage, soundName, chooseSound, removeSound, play, url, openUrl;
};
constexpr SideIds kIds[] = {
    {1027, 1029, 1031, 1033, 1047, 1037, 1039, 1049, 1035, 1051, 1053},
    {1028, 1030, 1032, 1034, 1048, 1038, 1040, 1050, 1036, 1052, 1054},
};

const QString kImageTitle = QStringLiteral("画像データ読み込み");
const QString kSoundTitle = QStringLiteral("音声データ読み込み");
const QString kSoundFilter = QStringLiteral("音声ファイル|*.WAV|WAVファイル(*.WAV)|*.WAV|全てのファイル(*.*)|*.*||");

// The image formats of the program, and in the first choice also whatever the installed plug-ins read.
QString imageFilter()
{
    QString patterns = QStringLiteral("*.BMP;*.PNG;*.JPG;*.JPEG;*.GIF");
    for (const std::string& pattern : ImagePlugins::patterns()) {
        const QString upper = QString::fromStdString(pattern).toUpper();
        if (!patterns.split(';').contains(upper)) {
            patterns += QLatin1Char(';') + upper;
        }
    }
    return QStringLiteral("画像ファイル|%1|BMPファイル(*.BMP)|*.BMP|PNGファイル(*.PNG)|*.PNG|"
                          "JPEGファイル(*.JPG)|*.JPG;*.JPEG|全てのファイル(*.*)|*.*||")
        .arg(patterns);
}

void showError(QWidget* parent, const Error& error)
{
    MessageBox::warning(parent, QString::fromUtf8(error.message));
}

template <typename T> T* named(T* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

QPushButton* button(const QString& text, int id, QWidget* parent)
{
    auto* made = named(new QPushButton(text, parent), id);
    // Enter belongs to the text boxes and the list; no button takes it over.
    made->setAutoDefault(false);
    return made;
}

// A path as the file system has it, from what the file dialog returns.
std::string nativePath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

QuestionEditor::QuestionEditor(const Settings& settings, std::string dataDirectory, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_dataDirectory(std::move(dataDirectory))
{
    setObjectName(QStringLiteral("104"));
    setWindowTitle(QStringLiteral("問題編集"));
    setFont(JapaneseFonts::pointFont(9));
    const DialogUnits units(font());

    auto* fields = new QVBoxLayout;
    fields->addWidget(buildSide(Side::Question, QStringLiteral("問題")));
    fields->addWidget(buildSide(Side::Answer, QStringLiteral("答え")));
    auto* content = new QWidget;
    auto* layout = new QHBoxLayout(content);
    layout->addLayout(fields, 1);
    layout->addWidget(buildButtons());
    // On a small screen, or at a large scale, the editor scrolls rather than squeezing its controls; Tab
    // scrolls to the control it reaches.
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    ScreenFit::resize(this, units.size(379, 329).expandedTo(content->sizeHint() + QSize(2, 2)));

    showMode();
    setBookLoaded(false);
}

QuestionEditor::~QuestionEditor()
{
    // The previews point into the question; they let go before it does.
    for (SideControls& side : m_sides) {
        side.preview->setImage(nullptr);
    }
}

QWidget* QuestionEditor::buildSide(Side which, const QString& title)
{
    const SideIds& ids = kIds[which == Side::Question ? 0 : 1];
    SideControls& side = controls(which);
    const DialogUnits units(font());
    auto* box = new QGroupBox(title, this);

    side.text = named(new QPlainTextEdit(box), ids.text);
    side.text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on, as in every other field; Ctrl+Tab writes a tab into the text.
    side.text->setTabChangesFocus(true);
    side.text->installEventFilter(this);
    connect(side.text, &QPlainTextEdit::textChanged, this, [this, which, text = side.text] {
        if (!m_filling) {
            m_session.editText(which, text->document()->isEmpty());
            showEditState();
        }
    });

    auto* frame = new QFrame(box);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setFixedSize(units.size(79, 79));
    side.preview = named(new ImageView(frame), ids.preview);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(side.preview);

    const auto readOnly = [box](int id) {
        auto* field = named(new QLineEdit(box), id);
        field->setReadOnly(true);
        // A file name stays readable when the editor is narrowed; the editor scrolls instead.
        field->setMinimumWidth(DialogUnits(box->font()).x(48));
        return field;
    };
    side.imageName = readOnly(ids.imageName);
    side.chooseImage = button(QStringLiteral("参照"), ids.chooseImage, box);
    side.removeImage = button(QStringLiteral("解除"), ids.removeImage, box);
    side.soundName = readOnly(ids.soundName);
    // Made in the order they stand in the row, which is the order Tab takes.
    side.play = button(QStringLiteral("♪音声再生♪"), ids.play, box);
    side.chooseSound = button(QStringLiteral("参照"), ids.chooseSound, box);
    side.removeSound = button(QStringLiteral("解除"), ids.removeSound, box);
    side.url = named(new QLineEdit(box), ids.url);
    side.url->setValidator(new ByteLimit(kUrlBytes, &ByteLimit::cp932Bytes, side.url));
    side.openUrl = button(QStringLiteral("ブラウザで表示"), ids.openUrl, box);
    side.play->setEnabled(false);
    side.openUrl->setEnabled(false);

    connect(side.chooseImage, &QPushButton::clicked, this, [this, which] { chooseFile(which, DataFile::Images); });
    connect(side.chooseSound, &QPushButton::clicked, this, [this, which] { chooseFile(which, DataFile::Sounds); });
    connect(side.removeImage, &QPushButton::clicked, this, [this, which] { removeContent(which, DataFile::Images); });
    connect(side.removeSound, &QPushButton::clicked, this, [this, which] { removeContent(which, DataFile::Sounds); });
    connect(side.play, &QPushButton::clicked, this, [this, which] { playSound(which); });
    connect(side.openUrl, &QPushButton::clicked, this, [this, which] { openUrl(which); });
    connect(side.url, &QLineEdit::textChanged, this, [this, which] {
        updateUrlButton(which);
        if (!m_filling) {
            m_session.editUrl();
            showEditState();
        }
    });

    const auto label = [box](const QString& text) {
        auto* made = new QLabel(text, box);
        made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return made;
    };
    // A row's picture and word, side by side at the right of the label column.
    const auto pictureLabel = [box, &label](const QString& picture, const QString& text) {
        auto* pair = new QHBoxLayout;
        pair->addStretch();
        auto* shown = new QLabel(box);
        shown->setPixmap(QIcon(picture).pixmap(QSize(kPictureSize, kPictureSize), box->devicePixelRatioF()));
        pair->addWidget(shown);
        pair->addWidget(label(text));
        return pair;
    };
    auto* grid = new QGridLayout(box);
    grid->addWidget(frame, 0, 0, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(side.text, 0, 1, 1, 5);
    grid->addLayout(pictureLabel(QStringLiteral(":/images/brush110.png"), QStringLiteral("画像")), 1, 0);
    grid->addWidget(side.imageName, 1, 1, 1, 3);
    grid->addWidget(side.chooseImage, 1, 4);
    grid->addWidget(side.removeImage, 1, 5);
    grid->addLayout(pictureLabel(QStringLiteral(":/images/speaker109.png"), QStringLiteral("音声")), 2, 0);
    grid->addWidget(side.soundName, 2, 1, 1, 2);
    grid->addWidget(side.play, 2, 3);
    grid->addWidget(side.chooseSound, 2, 4);
    grid->addWidget(side.removeSound, 2, 5);
    grid->addWidget(label(QStringLiteral("URL")), 3, 0);
    grid->addWidget(side.url, 3, 1, 1, 3);
    grid->addWidget(side.openUrl, 3, 4, 1, 2);
    grid->setColumnStretch(1, 1);
    return box;
}

QWidget* QuestionEditor::buildButtons()
{
    auto* column = new QWidget(this);
    m_model = new QuestionListModel(this);
    m_list = named(new QTreeView(column), ListId);
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSortingEnabled(false);
    m_list->header()->setSectionsMovable(false);
    m_list->header()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->header()->setStretchLastSection(false);
    for (int column = 0; column < QuestionListModel::ColumnCount; ++column) {
        m_list->setColumnWidth(column, kColumnWidth);
    }
    m_list->setMinimumWidth(QuestionListModel::ColumnCount * kColumnWidth + m_list->frameWidth() * 2 +
                            m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_openStored->setEnabled(m_list->selectionModel()->hasSelection()); });
    connect(m_list, &QTreeView::activated, this, [this](const QModelIndex& index) { openStored(index.row()); });

    m_openStored = button(QStringLiteral("問題編集(&E)"), OpenStoredId, column);
    m_saveNew = button(QStringLiteral("問題保存(&S)"), SaveNewId, column);
    m_saveChange = button(QStringLiteral("問題保存(&S)"), SaveChangeId, column);
    m_undo = button(QStringLiteral("やり直し(&C)"), UndoId, column);
    m_cancelChange = button(QStringLiteral("キャンセル(&C)"), CancelChangeId, column);
    m_delete = button(QStringLiteral("削除(&D)"), DeleteId, column);
    m_chooseBook = button(QStringLiteral("問題集選択(&I)"), ChooseBookId, column);
    // The key stands left of 閉じる, so it is made first and Tab reaches it first.
    m_manage =
        named(new PictureButton(QStringLiteral("KEY"), QStringLiteral(":/images/KEYU.png"),
                                QStringLiteral(":/images/KEYD.png"), QStringLiteral(":/images/KEYX.png"), column),
              ManageId);
    m_close = button(QStringLiteral("閉じる(&X)"), CloseId, column);
    m_manage->setToolTip(QStringLiteral("問題管理"));
    // The buttons below stay where they are while 削除 comes and goes with the mode.
    QSizePolicy keepPlace = m_delete->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_delete->setSizePolicy(keepPlace);

    connect(m_openStored, &QPushButton::clicked, this, &QuestionEditor::openSelected);
    connect(m_saveNew, &QPushButton::clicked, this, &QuestionEditor::save);
    connect(m_saveChange, &QPushButton::clicked, this, &QuestionEditor::save);
    connect(m_undo, &QPushButton::clicked, this, &QuestionEditor::resolvePending);
    connect(m_cancelChange, &QPushButton::clicked, this, &QuestionEditor::resolvePending);
    connect(m_delete, &QPushButton::clicked, this, &QuestionEditor::deleteQuestion);
    connect(m_chooseBook, &QPushButton::clicked, this, &QuestionEditor::chooseBook);
    connect(m_close, &QPushButton::clicked, this, &QuestionEditor::closeEditor);
    connect(m_manage, &QAbstractButton::clicked, this, &QuestionEditor::manage);

    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_openStored, m_saveNew, m_saveChange, m_undo, m_cancelChange, m_delete}) {
        layout->addWidget(widget);
    }
    layout->addSpacing(DialogUnits(font()).y(8));
    layout->addWidget(m_chooseBook);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_manage);
    bottom->addWidget(m_close, 1);
    layout->addLayout(bottom);
    return column;
}

QuestionEditor::SideControls& QuestionEditor::controls(Side which)
{
    return m_sides[which == Side::Question ? 0 : 1];
}

bool QuestionEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* text = qobject_cast<QPlainTextEdit*>(watched);
    if (text != nullptr && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            text->insertPlainText(QStringLiteral("\t"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QuestionEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        QMetaObject::invokeMethod(this, &QuestionEditor::chooseBook, Qt::QueuedConnection);
    }
}

void QuestionEditor::reject()
{
    if (m_session.mode() == Mode::Changing) {
        resolvePending();
        return;
    }
    closeEditor();
}

void QuestionEditor::done(int result)
{
    for (SideControls& side : m_sides) {
        side.preview->setImage(nullptr);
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

void QuestionEditor::chooseBook()
{
    if (!resolvePending()) {
        return;
    }
    BookSelectDialog dialog(m_dataDirectory, this);
    dialog.setPreselectPath(m_session.path());
    dialog.setCheckQuestions(false);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    try {
        m_session.open(dialog.chosenPath());
        const std::string& name = dialog.chosenName();
        setWindowTitle(QStringLiteral("問題編集：") + QString::fromUtf8(name.data(), qsizetype(name.size())));
        setBookLoaded(true);
        fillList();
    } catch (const Error& error) {
        showOpenError(error, dialog.chosenPath(), dialog.chosenName());
        // Rows and a title of a book that is no longer open would only mislead.
        setWindowTitle(QStringLiteral("問題編集"));
        m_model->fill({});
        setBookLoaded(false);
    }
}

// A book on files that cannot be written fails as if its index were missing; the user is told what is wrong.
void QuestionEditor::showOpenError(const Error& error, const std::string& path, const std::string& name)
{
    if (EditSession::cannotBeWritten(error, path)) {
        MessageBox::warning(this, QStringLiteral("問題集【%1】は書き込みできないため、編集できません。")
                                      .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
        return;
    }
    showError(this, error);
}

void QuestionEditor::openSelected()
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    if (!rows.isEmpty()) {
        openStored(rows.constFirst().row());
    }
}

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
        showError(this, error);
        return;
    }
    showMode();
    showQuestion();
}

// A question whose contents cannot be read could never be opened again, nor changed: deleting it is all that
// is left, and it is offered at once.
void QuestionEditor::offerToDelete(int row)
{
    if (!MessageBox::askYesNo(this,
                              QStringLiteral("問題 %1 は壊れているため開けません。\n"
                                             "この問題を削除しますか？")
                                  .arg(row + 1),
                              QMessageBox::Warning)) {
        return;
    }
    removeQuestion(row);
}

bool QuestionEditor::save()
{
    std::array<EditSession::Typed, 2> typed;
    if (!collectFields(typed)) {
        return false;
    }
    const bool adding = m_session.mode() == Mode::Composing;
    try {
        m_session.save(typed);
    } catch (const Error& error) {
        // A failed change empties the stored question: the previews must not draw what it held.
        for (const Side which : kSides) {
            showPreview(which);
        }
        showEditError(error);
        return false;
    }
    if (adding) {
        m_model->appendNew();
    }
    clearFields();
    return true;
}

void QuestionEditor::deleteQuestion()
{
    const std::int32_t index = m_session.changingIndex();
    if (resolvePending()) {
        removeQuestion(index);
    }
}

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
    showError(this, error);
    if (m_session.ended()) {
        QDialog::reject();
    }
}

void QuestionEditor::chooseFile(Side which, DataFile kind)
{
    const bool image = kind == DataFile::Images;
    const QString chosen =
        FileDialog::openFile(this, image ? kImageTitle : kSoundTitle, image ? imageFilter() : kSoundFilter);
    if (chosen.isEmpty()) {
        return;
    }
    const std::string path = nativePath(chosen);
    SideControls& side = controls(which);
    try {
        if (image) {
            m_session.loadImage(which, path);
            showPreview(which);
            side.imageName->setText(QDir::toNativeSeparators(chosen));
        } else {
            m_session.loadSound(which, path);
            side.play->setEnabled(m_session.question().side(which).hasSound());
            side.soundName->setText(QDir::toNativeSeparators(chosen));
        }
    } catch (const Error& error) {
        showError(this, error);
        return;
    }
    showEditState();
}

void QuestionEditor::removeContent(Side which, DataFile kind)
{
    const bool image = kind == DataFile::Images;
    if (!m_session.question().side(which).has(kind)) {
        return;
    }
    const QString text =
        image ? QStringLiteral("画像の登録を解除します。") : QStringLiteral("音声の登録を解除します。");
    if (MessageBox::show(this, text, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
                         QMessageBox::Cancel) != QMessageBox::Ok) {
        return;
    }
    SideControls& side = controls(which);
    if (image) {
        side.preview->setImage(nullptr);
        side.imageName->clear();
    } else {
        side.play->setEnabled(false);
        side.soundName->clear();
    }
    m_session.removeContent(which, kind);
    showEditState();
}

void QuestionEditor::playSound(Side which)
{
    try {
        m_session.playSound(which);
    } catch (const Sound::Error& error) {
        showError(this, error);
    }
}

void QuestionEditor::openUrl(Side which)
{
    const QString typed = TypedText::trimmed(controls(which).url->text());
    if (typed.isEmpty()) {
        return;
    }
    try {
        const std::string url = Cp932Text::encode(typed);
        const UrlOpener::Result result = EditSession::openUrl(url);
        if (result != UrlOpener::Result::Opened) {
            MessageBox::warning(this, DesktopUrlOpener::failureMessage(result, url));
        }
    } catch (const Cp932::Unencodable& fault) {
        MessageBox::warning(this, Cp932Text::unencodableMessage(fault));
    }
}

void QuestionEditor::manage()
{
    PasswordDialog password(m_settings, this);
    if (password.exec() != QDialog::Accepted) {
        return;
    }
    ManageDialog dialog(m_session.book(), this);
    dialog.exec();
    if (dialog.resetDone()) {
        fillList();
    }
}

void QuestionEditor::showEditState()
{
    const bool composing = m_session.mode() == Mode::Composing;
    m_undo->setEnabled(composing && m_session.edited());
    (composing ? m_saveNew : m_saveChange)->setEnabled(m_session.canSave());
}

bool QuestionEditor::resolvePending()
{
    const EditSession::Pending pending = m_session.pending();
    if (pending == EditSession::Pending::Nothing) {
        clearFields();
        return true;
    }
    if (pending == EditSession::Pending::Savable) {
        const auto answer = MessageBox::show(
            this, QStringLiteral("編集中のデータが保存されていません。\n保存しますか?"), QMessageBox::Question,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::Yes) {
            // A save that failed keeps the fields, and with them what the user wanted kept.
            return save();
        }
        if (answer == QMessageBox::No) {
            clearFields();
            return true;
        }
        return false;
    }
    if (MessageBox::show(this, QStringLiteral("編集中のデータを破棄します。"), QMessageBox::Question,
                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok) {
        clearFields();
        return true;
    }
    return false;
}

void QuestionEditor::clearFields()
{
    m_filling = true;
    for (SideControls& side : m_sides) {
        side.text->clear();
        side.imageName->clear();
        side.soundName->clear();
        side.url->clear();
        side.play->setEnabled(false);
        side.openUrl->setEnabled(false);
        side.preview->setImage(nullptr);
    }
    m_filling = false;
    m_session.discard();
    m_undo->setEnabled(false);
    m_saveNew->setEnabled(false);
    m_sides[0].text->setFocus();
    if (m_shownMode != m_session.mode()) {
        showMode();
    }
}

void QuestionEditor::showMode()
{
    m_shownMode = m_session.mode();
    const bool composing = m_shownMode == Mode::Composing;
    m_list->setEnabled(composing && m_session.book().isOpen());
    m_undo->setVisible(composing);
    m_undo->setEnabled(false);
    m_saveNew->setVisible(composing);
    m_saveNew->setEnabled(false);
    m_openStored->setEnabled(false);
    m_delete->setVisible(!composing);
    m_delete->setEnabled(!composing);
    m_saveChange->setVisible(!composing);
    m_saveChange->setEnabled(false);
    m_cancelChange->setVisible(!composing);
    m_cancelChange->setEnabled(!composing);
    m_manage->setEnabled(composing && m_session.book().isOpen());
}

void QuestionEditor::setBookLoaded(bool loaded)
{
    m_list->setEnabled(loaded);
    m_manage->setEnabled(loaded);
    for (SideControls& side : m_sides) {
        for (QWidget* widget : std::initializer_list<QWidget*>{side.text, side.chooseImage, side.chooseSound,
                                                               side.removeImage, side.removeSound, side.url}) {
            widget->setEnabled(loaded);
        }
    }
    if (loaded) {
        m_sides[0].text->setFocus();
    } else {
        m_chooseBook->setFocus();
    }
}

void QuestionEditor::fillList()
{
    m_model->fill(m_session.book().records());
}

void QuestionEditor::showQuestion()
{
    const EditQuestion& question = m_session.question();
    m_filling = true;
    for (const Side which : kSides) {
        const QuestionSide& content = question.side(which);
        SideControls& side = controls(which);
        side.text->setPlainText(content.hasText() ? Cp932Text::decodeLines(content.text->text()) : QString());
        showPreview(which);
        side.play->setEnabled(content.hasSound());
        side.url->setText(content.supple && content.supple->HasUrl() ? Cp932Text::decode(content.supple->url())
                                                                     : QString());
        // A long URL shows its beginning, where the site is named.
        side.url->setCursorPosition(0);
    }
    m_filling = false;
}

bool QuestionEditor::collectFields(std::array<EditSession::Typed, 2>& typed)
{
    try {
        for (std::size_t i = 0; i < m_sides.size(); ++i) {
            typed[i].text = Cp932Text::encodeLines(m_sides[i].text->toPlainText());
            typed[i].url = Cp932Text::encode(TypedText::trimmed(m_sides[i].url->text()));
        }
    } catch (const Cp932::Unencodable& fault) {
        MessageBox::warning(this, Cp932Text::unencodableMessage(fault));
        return false;
    }
    return true;
}

void QuestionEditor::showPreview(Side which)
{
    const QuestionSide& content = m_session.question().side(which);
    controls(which).preview->setImage(content.hasImage() ? content.image.get() : nullptr);
}

void QuestionEditor::updateUrlButton(Side which)
{
    SideControls& side = controls(which);
    side.openUrl->setEnabled(!TypedText::trimmed(side.url->text()).isEmpty());
}

} // namespace sumire
