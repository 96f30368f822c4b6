#include "dialogs/NewEntryDialog.h"

#include "dialogs/TypedText.h"
#include "library/Library.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/RadioTabStop.h"
#include "platform/qt/ScreenFit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace sumire {

NewEntryDialog::NewEntryDialog(const Library& library, std::string parentPath, bool isBook, QWidget* parent)
    : QDialog(parent),
      m_library(library),
      m_parentPath(std::move(parentPath)),
      m_isBook(isBook),
      m_name(new QLineEdit(this)),
      m_book(new QRadioButton(QStringLiteral("問題集(&B)"), this)),
      m_group(new QRadioButton(QStringLiteral("グループ(&G)"), this)),
      m_create(new QPushButton(QStringLiteral("作成(&O)"), this))
{
    setObjectName(QString::number(DialogId));
    setWindowTitle(QStringLiteral("問題集の新規作成"));
    setFont(JapaneseFonts::pointFont(12));
    const DialogUnits units(font());

    auto* label = new QLabel(QStringLiteral("名前(&N)："), this);
    label->setBuddy(m_name);
    m_name->setObjectName(QString::number(NameId));
    m_book->setObjectName(QString::number(BookId));
    m_group->setObjectName(QString::number(GroupId));
    (isBook ? m_book : m_group)->setChecked(true);
    RadioTabStop::placeAtChecked(std::array{m_book, m_group});
    m_create->setObjectName(QString::number(CreateId));
    m_create->setDefault(true);
    m_create->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cancel->setObjectName(QString::number(CancelId));

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label);
    nameRow->addWidget(m_name, 1);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(m_book);
    kindRow->addWidget(m_group);
    kindRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_create);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addLayout(kindRow);
    layout->addLayout(buttons);
    ScreenFit::resize(this, units.size(128, 65).expandedTo(sizeHint()));

    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_create->setEnabled(!TypedText::trimmed(text).isEmpty()); });
    connect(m_create, &QPushButton::clicked, this, &NewEntryDialog::create);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void NewEntryDialog::create()
{
    m_isBook = m_book->isChecked();
    const QString name = TypedText::trimmed(m_name->text());
    if (name.isEmpty()) {
        MessageBox::warning(this, QStringLiteral("名前を入力してください。"));
        m_name->setFocus();
        return;
    }
    // Library names are the file system's own, UTF-8 on this platform.
    const std::string entryName = name.toStdString();
    try {
        m_entryPath =
            m_isBook ? m_library.createBook(m_parentPath, entryName) : m_library.createGroup(m_parentPath, entryName);
    } catch (const Library::Error& error) {
        MessageBox::warning(this, error);
        m_name->setFocus();
        return;
    }
    m_entryName = entryName;
    accept();
}

} // namespace sumire
