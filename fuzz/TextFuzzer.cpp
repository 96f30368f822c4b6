#include "FuzzFile.h"
#include "content/Supple.h"
#include "content/Text.h"
#include "storage/SegmentReader.h"

// A stored text item and a stored URL item, each restored from the whole input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    fuzz::FuzzFile& scratch = fuzz::FuzzFile::instance();
    scratch.fill(data, size);
    File file = scratch.open();
    try {
        SegmentReader reader;
        reader.Open(file, 0);
        Text text;
        text.Read(reader);
    } catch (const Error&) {
    }
    file.seek(0);
    try {
        SegmentReader reader;
        reader.Open(file, 0);
        Supple supple;
        supple.Read(reader);
    } catch (const Error&) {
    }
    return 0;
}
