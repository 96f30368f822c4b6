#include "FuzzFile.h"
#include "content/Sound.h"
#include "storage/FileReader.h"
#include "storage/MemoryWriter.h"

// A sound file chosen by the user: loaded, and saved again when it loads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    fuzz::FuzzFile& scratch = fuzz::FuzzFile::instance();
    try {
        FileReader reader;
        reader.Open(scratch.fill(data, size));
        Sound sound;
        sound.Load(Sound::kFormatWav, reader);
        MemoryWriter writer;
        writer.Open(8192);
        sound.Save(Sound::kFormatWav, writer);
    } catch (const Error&) {
    }
    return 0;
}
