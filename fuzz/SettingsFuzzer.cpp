#include "FuzzFile.h"
#include "library/Settings.h"

// A settings file: loaded, then saved beside and loaded again, which must give the same settings: a password
// or none, and the same cue sounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    fuzz::FuzzFile& scratch = fuzz::FuzzFile::instance();
    Settings settings;
    settings.load(scratch.fill(data, size));
    const std::string copy = scratch.directory() + "/SUMIRE.DAT";
    try {
        File::remove(copy);
    } catch (const File::Failure&) {
    }
    settings.save(copy);
    Settings again;
    again.load(copy);
    if (again.hasPassword() != settings.hasPassword()) {
        __builtin_trap();
    }
    for (const CueSound cue : {CueSound::AnswerCheck, CueSound::Right, CueSound::Wrong}) {
        if (again.cueSoundPath(cue) != settings.cueSoundPath(cue)) {
            __builtin_trap();
        }
    }
    return 0;
}
