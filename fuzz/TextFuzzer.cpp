#include "content/Supple.h"
#include "content/Text.h"
#include "storage/MemoryReader.h"

#include <cstddef>
#include <cstdint>
#include <span>

// A stored text item and a stored URL item, each restored from the whole input as a book restores them: from
// the segment's bytes in memory.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace sumire;
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        MemoryReader reader(bytes);
        Text text;
        text.Read(reader);
    } catch (const Error&) {
    }
    try {
        MemoryReader reader(bytes);
        Supple supple;
        supple.Read(reader);
    } catch (const Error&) {
    }
    return 0;
}
