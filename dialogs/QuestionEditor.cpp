#include "dialogs/QuestionEditor.h"

#include "content/ContentFile.h"
#include "content/ImagePlugins.h"
#include "dialogs/BookSelectDialog.h"
#include "dialogs/ByteLimit.h"
#include "dialogs/ManageDialog.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/PictureButton.h"
#include "dialogs/QuestionListModel.h"
#include "dialogs/TypedText.h"
#include "platform/posix/Directory.h"
#include "platform/posix/File.h"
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

// The codes of a question's segments that cannot be read back.
bool isDamaged(const Error& error)
{
    return error.code >= Book::TextsInvalid && error.code <= Book::SuppleInvalid;
}

bool isFatal(const Error& error)
{
    return error.code == Book::ChangeFailed || error.code == Book::RemoveFailed;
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

// Loads a picture or a recording from the user's file, in the format its extension names.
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

    setMode(Mode::Composing);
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
    connect(side.text, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            noteChange();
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
            noteChange();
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
    connect(m_saveNew, &QPushButton::clicked, this, &QuestionEditor::saveNew);
    connect(m_saveChange, &QPushButton::clicked, this, &QuestionEditor::saveChanges);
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

EditQuestion* QuestionEditor::current()
{
    return m_mode == Mode::Changing ? &m_book.editQuestion() : m_composed.get();
}

EditQuestion& QuestionEditor::currentOrNew()
{
    if (current() == nullptr) {
        m_composed = std::make_unique<EditQuestion>();
    }
    return *current();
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
    if (m_mode == Mode::Changing) {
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
    m_composed.reset();
    m_book.close();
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
    dialog.setPreselectPath(m_bookPath);
    dialog.setCheckQuestions(false);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_book.close();
    try {
        m_bookPath = dialog.chosenPath();
        m_book.open(m_bookPath);
        const std::string& name = dialog.chosenName();
        setWindowTitle(QStringLiteral("問題編集：") + QString::fromUtf8(name.data(), qsizetype(name.size())));
        setBookLoaded(true);
        fillList();
    } catch (const Error& error) {
        showOpenError(error, dialog.chosenName());
        m_bookPath.clear();
        // Rows and a title of a book that is no longer open would only mislead.
        setWindowTitle(QStringLiteral("問題編集"));
        m_model->fill({});
        setBookLoaded(false);
    }
}

// A book on files that cannot be written fails as if its index were missing; the user is told what is wrong.
void QuestionEditor::showOpenError(const Error& error, const std::string& name)
{
    if (error.code == Book::IndexNotFound && Directory::status(m_bookPath) && !File::writable(m_bookPath)) {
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
        m_book.select(row).changeMask = 0;
    } catch (const Book::Error& error) {
        clearFields();
        if (isDamaged(error)) {
            offerToDelete(row);
        } else {
            showError(this, error);
        }
        return;
    }
    setMode(Mode::Changing);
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
    removeQuestion([&] { m_book.selectUnread(row); });
}

bool QuestionEditor::save()
{
    return m_mode == Mode::Changing ? saveChanges() : saveNew();
}

bool QuestionEditor::saveNew()
{
    EditQuestion& question = currentOrNew();
    if (!collectFields(question)) {
        return false;
    }
    try {
        m_book.add(question);
    } catch (const Error& error) {
        showError(this, error);
        return false;
    }
    m_model->appendNew();
    clearFields();
    return true;
}

bool QuestionEditor::saveChanges()
{
    if (!collectFields(m_book.editQuestion())) {
        return false;
    }
    try {
        m_book.change();
    } catch (const Book::Error& error) {
        showError(this, error);
        if (isFatal(error)) {
            QDialog::reject();
        }
        return false;
    }
    clearFields();
    return true;
}

void QuestionEditor::deleteQuestion()
{
    const std::int32_t index = m_book.editIndex();
    if (!resolvePending()) {
        return;
    }
    removeQuestion([&] {
        // Saving the changes first, as the user asked, ends the book's selection; the deletion is still wanted.
        if (m_book.editIndex() == -1) {
            m_book.select(index);
        }
    });
}

void QuestionEditor::removeQuestion(const std::function<void()>& select)
{
    try {
        select();
        m_book.remove();
    } catch (const Book::Error& error) {
        showError(this, error);
        if (isFatal(error)) {
            QDialog::reject();
            return;
        }
    }
    fillList();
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
            std::unique_ptr<Image> loaded = ContentFile::image(path);
            EditQuestion& question = currentOrNew();
            side.preview->setImage(loaded->hasImage() ? loaded.get() : nullptr);
            question.side(which).image = std::move(loaded);
            question.changeMask |= EditQuestion::changeBit(kind, which);
            side.imageName->setText(QDir::toNativeSeparators(chosen));
        } else {
            std::unique_ptr<Sound> loaded = ContentFile::sound(path);
            EditQuestion& question = currentOrNew();
            side.play->setEnabled(loaded->hasSound());
            question.side(which).sound = std::move(loaded);
            question.changeMask |= EditQuestion::changeBit(kind, which);
            side.soundName->setText(QDir::toNativeSeparators(chosen));
        }
    } catch (const Error& error) {
        showError(this, error);
        return;
    }
    noteChange();
}

void QuestionEditor::removeContent(Side which, DataFile kind)
{
    EditQuestion* question = current();
    const bool image = kind == DataFile::Images;
    if (question == nullptr || !question->side(which).has(kind)) {
        return;
    }
    const QString text =
        image ? QStringLiteral("画像の登録を解除します。") : QStringLiteral("音声の登録を解除します。");
    if (MessageBox::show(this, text, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
                         QMessageBox::Cancel) != QMessageBox::Ok) {
        return;
    }
    SideControls& side = controls(which);
    question->changeMask |= EditQuestion::changeBit(kind, which);
    if (image) {
        side.preview->setImage(nullptr);
        question->side(which).image.reset();
        side.imageName->clear();
    } else {
        side.play->setEnabled(false);
        question->side(which).sound.reset();
        side.soundName->clear();
    }
    noteChange();
}

void QuestionEditor::playSound(Side which)
{
    EditQuestion* question = current();
    if (question == nullptr || !question->side(which).hasSound()) {
        return;
    }
    try {
        question->side(which).sound->Play(false);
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
        const UrlOpener::Result result = UrlOpener::instance().open(url);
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
    ManageDialog dialog(m_book, this);
    dialog.exec();
    if (dialog.resetDone()) {
        fillList();
    }
}

void QuestionEditor::noteChange()
{
    if (!m_edited && m_mode == Mode::Composing) {
        m_undo->setEnabled(true);
    }
    m_edited = true;
    const bool complete = !m_sides[0].text->document()->isEmpty() && !m_sides[1].text->document()->isEmpty();
    m_saveEnabled = complete;
    (m_mode == Mode::Changing ? m_saveChange : m_saveNew)->setEnabled(complete);
}

bool QuestionEditor::resolvePending()
{
    if (!m_edited) {
        clearFields();
        return true;
    }
    if (m_saveEnabled) {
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
    m_undo->setEnabled(false);
    m_saveNew->setEnabled(false);
    m_sides[0].text->setFocus();
    m_edited = false;
    m_saveEnabled = false;
    if (m_mode == Mode::Changing) {
        setMode(Mode::Composing);
    } else {
        m_composed.reset();
    }
}

void QuestionEditor::setMode(Mode mode)
{
    m_mode = mode;
    m_edited = false;
    m_saveEnabled = false;
    const bool composing = mode == Mode::Composing;
    m_list->setEnabled(composing && m_book.isOpen());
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
    m_manage->setEnabled(composing && m_book.isOpen());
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
    m_model->fill(m_book.records());
}

void QuestionEditor::showQuestion()
{
    const EditQuestion& question = m_book.editQuestion();
    m_filling = true;
    for (const Side which : kSides) {
        const QuestionSide& content = question.side(which);
        SideControls& side = controls(which);
        side.text->setPlainText(content.hasText() ? Cp932Text::decodeLines(content.text->text()) : QString());
        side.preview->setImage(content.hasImage() ? content.image.get() : nullptr);
        side.play->setEnabled(content.hasSound());
        side.url->setText(content.supple && content.supple->HasUrl() ? Cp932Text::decode(content.supple->url())
                                                                     : QString());
        // A long URL shows its beginning, where the site is named.
        side.url->setCursorPosition(0);
    }
    m_filling = false;
}

bool QuestionEditor::collectFields(EditQuestion& question)
{
    // Everything is encoded before anything is replaced, so a refused character leaves the question as it was.
    std::array<std::string, 2> texts;
    std::array<std::string, 2> urls;
    try {
        for (std::size_t i = 0; i < m_sides.size(); ++i) {
            texts[i] = Cp932Text::encodeLines(m_sides[i].text->toPlainText());
            urls[i] = Cp932Text::encode(TypedText::trimmed(m_sides[i].url->text()));
        }
    } catch (const Cp932::Unencodable& fault) {
        MessageBox::warning(this, Cp932Text::unencodableMessage(fault));
        return false;
    }
    for (std::size_t i = 0; i < m_sides.size(); ++i) {
        const Side which = kSides[i];
        QuestionSide& side = question.side(which);
        auto text = std::make_unique<Text>();
        text->Set(texts[i].c_str());
        if (!side.text || !side.text->IsEqual(*text)) {
            side.text = std::move(text);
            question.changeMask |= EditQuestion::changeBit(DataFile::Texts, which);
        }
        if (urls[i].empty()) {
            side.supple.reset();
        } else {
            side.supple = std::make_unique<Supple>();
            side.supple->Set(urls[i].c_str());
        }
        question.changeMask |= EditQuestion::changeBit(DataFile::Supple, which);
    }
    return true;
}

void QuestionEditor::updateUrlButton(Side which)
{
    SideControls& side = controls(which);
    side.openUrl->setEnabled(!TypedText::trimmed(side.url->text()).isEmpty());
}

} // namespace sumire
