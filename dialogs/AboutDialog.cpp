/*
 * Builds the whole about box in its constructor: a picture, two lines of text and a default OK
 * button that ends the dialog through accept. The widgets are children of the dialog, which
 * deletes them with itself.
 */
#include "dialogs/AboutDialog.h"

#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/ResourcePicture.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace sumire {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(DialogId));
    setWindowTitle(QStringLiteral("すみれ舎のバージョン情報"));
    setFont(JapaneseFonts::pointFont(9));

    auto* picture = new QLabel(this);
    picture->setPixmap(ResourcePicture::pixmap(QStringLiteral(":/images/sumire-48.png"), devicePixelRatioF()));
    auto* name = new QLabel(QStringLiteral("すみれ舎 バージョン 1.0"), this);
    auto* copyright = new QLabel(QStringLiteral("Copyright © 2026 すみれ舎の開発者"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(OkId));
    ok->setDefault(true);

    auto* layout = new QGridLayout(this);
    // The picture spans both text rows, so its height does not push the two lines apart.
    layout->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(copyright, 1, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    layout->setHorizontalSpacing(16);
    // Comes after the layout is filled, since the size hint is computed from its contents.
    setFixedSize(sizeHint());

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace sumire
