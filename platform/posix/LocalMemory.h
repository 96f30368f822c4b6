#pragma once

/* Movable local-memory blocks, the currency in which image plug-ins hand pictures to the host. The host
 * and every plug-in compile this same code over the process's malloc, so either side may free a block the
 * other allocated. A block never actually moves; lock and unlock only keep count. Plain C, so that a
 * plug-in written in C can use it too. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SumireLocalBlock* SumireLocalHandle;

/* A zero-filled block of `size` bytes; null when the memory is not there. */
SumireLocalHandle sumireLocalAlloc(size_t size);
/* The block's memory; null for a null handle. */
void* sumireLocalLock(SumireLocalHandle block);
void sumireLocalUnlock(SumireLocalHandle block);
/* The size asked for at allocation; 0 for a null handle. */
size_t sumireLocalSize(SumireLocalHandle block);
/* Releases the block; a null handle is ignored. */
void sumireLocalFree(SumireLocalHandle block);

#ifdef __cplusplus
}
#endif
