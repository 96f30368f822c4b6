/*
 * Answers Qt's requests for standard icons from built-in PNG pictures before the desktop's style
 * is asked. standardIcon() tries the message box marks first, then the table of Qt's own pictures,
 * and passes the rest to QProxyStyle. Both picture paths read through ResourcePicture, so neither
 * searches the icon theme. install() puts the style in place for the whole application.
 */
#include "platform/qt/ProgramStyle.h"

#include "platform/qt/ResourcePicture.h"

#include <QApplication>

#include <array>

namespace sumire {

namespace {

// Returns an empty string for icons that are not message box marks, which standardIcon() takes as
// the sign to look further.
QString markName(QStyle::StandardPixmap icon)
{
    switch (icon) {
    case QStyle::SP_MessageBoxInformation:
        return QStringLiteral("information");
    case QStyle::SP_MessageBoxQuestion:
        return QStringLiteral("question");
    case QStyle::SP_MessageBoxWarning:
        return QStringLiteral("warning");
    case QStyle::SP_MessageBoxCritical:
        return QStringLiteral("critical");
    default:
        return {};
    }
}

// Qt's own pictures of the icons a window shows at start, ":/qt-project.org/styles/commonstyle/images/NAME-SIZE.png",
// at the sizes the controls show them: a dialog button's at 16 pixels (32 on a screen of twice the pixels),
// the arrow of a menu bar too narrow for its menus at 8 and 16.
struct QtPicture {
    QStyle::StandardPixmap icon;
    const char* name;
    std::array<int, 2> sizes;
};

constexpr QtPicture kQtPictures[] = {
    {QStyle::SP_DialogOkButton, "standardbutton-ok", {16, 32}},
    {QStyle::SP_DialogCancelButton, "standardbutton-cancel", {16, 32}},
    {QStyle::SP_DialogHelpButton, "standardbutton-help", {16, 32}},
    {QStyle::SP_DialogOpenButton, "standardbutton-open", {16, 32}},
    {QStyle::SP_DialogSaveButton, "standardbutton-save", {16, 32}},
    {QStyle::SP_DialogCloseButton, "standardbutton-close", {16, 32}},
    {QStyle::SP_DialogApplyButton, "standardbutton-apply", {16, 32}},
    {QStyle::SP_DialogResetButton, "standardbutton-clear", {16, 32}},
    {QStyle::SP_DialogDiscardButton, "standardbutton-delete", {16, 32}},
    {QStyle::SP_DialogYesButton, "standardbutton-yes", {16, 32}},
    {QStyle::SP_DialogNoButton, "standardbutton-no", {16, 32}},
    {QStyle::SP_ToolBarHorizontalExtensionButton, "toolbar-ext-h", {8, 16}},
};

QIcon qtIcon(const QtPicture& picture)
{
    QString name = QLatin1String(picture.name);
    // The extension arrow has a direction, so a right-to-left layout takes the mirrored file, such
    // as toolbar-ext-h-rtl-8.png.
    if (picture.icon == QStyle::SP_ToolBarHorizontalExtensionButton &&
        QGuiApplication::layoutDirection() == Qt::RightToLeft) {
        name += QLatin1String("-rtl");
    }
    QIcon icon;
    for (const int size : picture.sizes) {
        // Each size becomes one pixmap of the same icon, from which QIcon picks by the size asked:
        // the OK button gets standardbutton-ok-16.png and standardbutton-ok-32.png.
        icon.addPixmap(ResourcePicture::read(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png").arg(name).arg(size)));
    }
    return icon;
}

} // namespace

// Given no base style, QProxyStyle wraps the platform's default one.
ProgramStyle::ProgramStyle() = default;

void ProgramStyle::install()
{
    QApplication::setStyle(new ProgramStyle);
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    const QString mark = markName(icon);
    if (!mark.isEmpty()) {
        return ResourcePicture::icon(QStringLiteral(":/images/message-%1.png").arg(mark));
    }
    for (const QtPicture& picture : kQtPictures) {
        if (picture.icon == icon) {
            return qtIcon(picture);
        }
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace sumire
