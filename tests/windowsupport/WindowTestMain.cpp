// The main of every window test: a QApplication on the offscreen platform, the program's style, fonts and dialog
// placement, message boxes that answer without being shown, and the statistics window's module from the build.
#include "dialogs/StatisticsLoader.h"
#include "interop/DeferredDeckPorter.h"
#include "platform/qt/DialogPlacement.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/MessageBox.h"
#include "platform/qt/ProgramStyle.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // Test discovery runs this binary at build time, outside ctest's environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LANG", "C.UTF-8", 0);
    QApplication application(argc, argv);
    sumire::ProgramStyle::install();
    sumire::JapaneseFonts::installSubstitutions();
    const sumire::DialogPlacement placement;
    sumire::MessageBox::setTestMode(true);
    sumire::StatisticsLoader::setModulePath(SUMIRE_STATISTICS_MODULE);
    sumire::DeferredDeckPorter decks(SUMIRE_DECKS_MODULE);
    sumire::DeckPorter::install(&decks);
    testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    sumire::DeckPorter::install(nullptr);
    return failed;
}
