#pragma once

/* The interface of an image import plug-in: an ELF shared object named "*.SPI" beside the executable that
 * exports the three functions below with C linkage and the platform's default calling convention. Where
 * the interface passes a memory address it is pointer-sized. The pictures come back in local-memory blocks
 * (platform/posix/LocalMemory.h) that the host frees. Plain C, so that plug-ins can be written in C. */

#include "platform/posix/LocalMemory.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The tag that GetPluginInfo(0) writes into the first 4 bytes of its buffer for an import plug-in. */
#define SUSIE_IMPORT_TAG "00IN"
/* GetPicture's flags: the low three bits say where the input is; this host always passes a memory image. */
#define SUSIE_INPUT_MEMORY 1u
/* The memory image handed to IsSupported is at least this long, zero-filled behind the data. */
#define SUSIE_PROBE_SIZE 2048

/* GetPicture's results: 0 is success, anything else a failure. */
enum SusieResult { SUSIE_SUCCESS = 0, SUSIE_UNKNOWN_FORMAT = 2, SUSIE_BROKEN_DATA = 3, SUSIE_NO_MEMORY = 4 };

/* Called by the host for progress; this host passes none. A non-zero result asks the plug-in to stop. */
typedef int32_t (*SusieProgress)(int32_t done, int32_t total, intptr_t userData);

/* Writes text number `infoNumber` into `buffer` (at most `bufferLength` bytes); 0 is the version tag.
 * Returns the number of bytes written. */
typedef int32_t (*SusieGetPluginInfo)(int32_t infoNumber, char* buffer, int32_t bufferLength);
/* `fileName` null: `data` is the address of a memory image of the file, at least SUSIE_PROBE_SIZE bytes.
 * Non-zero when the plug-in can read it. */
typedef int32_t (*SusieIsSupported)(const char* fileName, uintptr_t data);
/* Decodes `length` bytes at `buffer` (flags SUSIE_INPUT_MEMORY) into two new local-memory blocks: `info`
 * gets a 40-byte bitmap information header followed by the palette, `bits` the pixel rows, bottom-up,
 * each padded to a multiple of 4 bytes. Returns SUSIE_SUCCESS with both handles set, or a failure. */
typedef int32_t (*SusieGetPicture)(const char* buffer, intptr_t length, uint32_t flags, SumireLocalHandle* info,
                                   SumireLocalHandle* bits, SusieProgress progress, intptr_t userData);

/* What a plug-in defines; the declarations keep its definitions in step with the types above. */
#define SUSIE_EXPORT __attribute__((visibility("default")))
SUSIE_EXPORT int32_t GetPluginInfo(int32_t infoNumber, char* buffer, int32_t bufferLength);
SUSIE_EXPORT int32_t IsSupported(const char* fileName, uintptr_t data);
SUSIE_EXPORT int32_t GetPicture(const char* buffer, intptr_t length, uint32_t flags, SumireLocalHandle* info,
                                SumireLocalHandle* bits, SusieProgress progress, intptr_t userData);

#ifdef __cplusplus
}
#endif
