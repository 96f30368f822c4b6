// Draws the program's pictures (button faces, icons) into the folder named on the command line. The
// pictures are committed, so the program never needs this generator to build.
#include "AnswerFaces.h"
#include "PictureButtons.h"
#include "ProgramIcon.h"
#include "TreeIcons.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace sumire::pictures;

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

    Pictures pictures;
    for (const Pictures& part : {drawAnswerFaces(), drawTreeIcons(), drawPictureButtons(), drawProgramIcon()})
        pictures.insert(pictures.end(), part.begin(), part.end());

    for (const Picture& picture : pictures) {
        const QString path = output.filePath(picture.fileName);
        if (!picture.image.save(path, "PNG")) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
