// Draws the program's pictures (button faces, icons) into the folder named on the command line. The
// pictures are committed, so the program never needs this generator to build.
#include "AnswerFaces.h"
#include "EditorIcons.h"
#include "MessageIcons.h"
#include "PictureButtons.h"
#include "ProgramIcon.h"
#include "TreeIcons.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace sumire::pictures;

namespace {

bool save(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Drawing words needs the font system of a GUI application, but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIRECTORY\n", argv[0]);
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));

    // Each picture for screens of one and of two device pixels to a logical one; Qt picks "NAME@2x.png"
    // by itself where the screen wants it.
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@%1x.png").arg(scale);
        for (const Pictures& part : {drawAnswerFaces(scale), drawTreeIcons(scale), drawPictureButtons(scale),
                                     drawProgramIcon(scale), drawEditorIcons(scale), drawMessageIcons(scale)}) {
            for (const Picture& picture : part) {
                QString name = picture.fileName;
                name.replace(QStringLiteral(".png"), suffix);
                if (!save(picture.image, output.filePath(name)))
                    return 1;
            }
        }
    }
    return 0;
}
