/*
 * Starts the program: prepares Qt, style and fonts, installs the sound, speech and deck services,
 * runs the application and then takes the services out again. The services are locals of main()
 * handed over by pointer, so they are installed before the Application is made and taken out only
 * after exitInstance().
 */
#include "app/Application.h"
#include "content/DeferredSoundPlayer.h"
#include "dialogs/StatisticsLoader.h"
#include "interop/DeferredDeckPorter.h"
#include "platform/posix/ProgramDirectory.h"
#include "platform/qt/DesktopUrlOpener.h"
#include "platform/qt/DialogPlacement.h"
#include "platform/qt/JapaneseFonts.h"
#include "platform/qt/ProgramStyle.h"
#include "platform/qt/QtTranslations.h"
#include "platform/qt/TerminationSignals.h"
#include "speech/DeferredSpeechEngine.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Comes first because fonts and widgets need it. Being the first local, it is also destroyed
    // last, after all the objects below.
    QApplication qt(argc, argv);
    const sumire::QtTranslations translations;
    sumire::ProgramStyle::install();
    sumire::JapaneseFonts::installSubstitutions();
    QApplication::setFont(sumire::JapaneseFonts::pointFont(9));
    const sumire::DialogPlacement placement;

    sumire::DeferredSoundPlayer player(sumire::programDirectory() + "/sumire-sound.so");
    sumire::SoundPlayer::install(&player);
    sumire::DeferredSpeechEngine speech(sumire::programDirectory() + "/" + sumire::DeferredSpeechEngine::kModuleName);
    sumire::SpeechEngine::install(&speech);
    sumire::DeferredDeckPorter decks(sumire::programDirectory() + "/" + sumire::DeferredDeckPorter::kModuleName);
    sumire::DeckPorter::install(&decks);
    sumire::StatisticsLoader::setModulePath(sumire::programDirectory() + "/sumire-statistics.so");
    sumire::DesktopUrlOpener opener;

    sumire::Application application(sumire::programDirectory(), sumire::Application::runningProgramName());
    // Leaving the event loop ends the program as closing its window does: the book and the settings are saved. A
    // modal window would go on asking instead, so then the signal ends the program as it always did.
    const sumire::TerminationSignals termination([] {
        if (QApplication::activeModalWidget() != nullptr) {
            return false;
        }
        QCoreApplication::quit();
        return true;
    });
    // When initInstance() fails the event loop is skipped, but exitInstance() still runs, and its
    // result is the exit code in both cases.
    if (application.initInstance()) {
        QApplication::exec();
    }
    const int code = application.exitInstance();
    // Taken out in the reverse order, before the objects behind these pointers go at the end of
    // main().
    sumire::DeckPorter::install(nullptr);
    sumire::SpeechEngine::install(nullptr);
    sumire::SoundPlayer::install(nullptr);
    return code;
}
