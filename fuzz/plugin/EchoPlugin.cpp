// A plug-in for fuzzing the host's check of what plug-ins return: it accepts data that starts with "ECHO"
// and returns the rest as it is, a 32-bit little-endian size of the info block, the info block and the bits.

#include "content/SusiePlugin.h"

#include <cstring>

namespace {

SumireLocalHandle copyBlock(const unsigned char* data, std::size_t size)
{
    SumireLocalHandle handle = sumireLocalAlloc(size);
    if (handle && size > 0) {
        std::memcpy(sumireLocalLock(handle), data, size);
        sumireLocalUnlock(handle);
    }
    return handle;
}

} // namespace

extern "C" {

int32_t GetPluginInfo(int32_t infoNumber, char* buffer, int32_t bufferLength)
{
    if (infoNumber != 0 || bufferLength < 5) {
        return 0;
    }
    std::memcpy(buffer, SUSIE_IMPORT_TAG, 5);
    return 4;
}

int32_t IsSupported(const char*, uintptr_t data)
{
    return std::memcmp(reinterpret_cast<const void*>(data), "ECHO", 4) == 0;
}

int32_t GetPicture(const char* buffer, intptr_t length, uint32_t, SumireLocalHandle* info, SumireLocalHandle* bits,
                   SusieProgress, intptr_t)
{
    const auto* data = reinterpret_cast<const unsigned char*>(buffer) + 4;
    std::size_t left = length < 8 ? 0 : static_cast<std::size_t>(length) - 4;
    if (left < 4) {
        return SUSIE_BROKEN_DATA;
    }
    std::size_t infoSize = 0;
    for (int i = 0; i < 4; ++i) {
        infoSize |= std::size_t{data[i]} << (8 * i);
    }
    data += 4;
    left -= 4;
    if (infoSize > left) {
        infoSize = left;
    }
    *info = copyBlock(data, infoSize);
    *bits = copyBlock(data + infoSize, left - infoSize);
    return SUSIE_SUCCESS;
}

} // extern "C"
