/*
 * Installs the speech engine, hands the command line without the program name to the tool, and
 * returns its status.
 */
#include "cli/Tool.h"
#include "platform/posix/ProgramDirectory.h"
#include "speech/DeferredSpeechEngine.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Loaded only by a command that speaks.
    sumire::DeferredSpeechEngine speech(sumire::programDirectory() + "/" + sumire::DeferredSpeechEngine::kModuleName);
    sumire::SpeechEngine::install(&speech);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = sumire::cli::Tool::run(args);
    // The installed pointer refers to a local object, so it is withdrawn before that object is
    // destroyed.
    sumire::SpeechEngine::install(nullptr);
    return status;
}
