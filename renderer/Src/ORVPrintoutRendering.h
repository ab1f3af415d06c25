/* The rendering library's boundary, for the library itself, its hosts and
   its tests. Plain C: no exception crosses it; every output is allocated by
   the library and freed through FreeAndNilOutput. Paths and the error text
   are UTF-16, NUL-terminated. */
#ifndef ORV_PRINTOUT_RENDERING_H
#define ORV_PRINTOUT_RENDERING_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <uchar.h>
#endif

/* UTF-16 units of the caller's error-text buffer, the terminating NUL included. */
#define ORV_ERROR_TEXT_CAPACITY 1024

#if defined(ORV_BUILDING_LIBRARY)
#define ORV_EXPORT __attribute__((visibility("default")))
#else
#define ORV_EXPORT
#endif

ORV_EXPORT int32_t RenderPrintout(const char16_t* inputFile, const char16_t* outputFile, int32_t recordSize);
ORV_EXPORT int32_t RenderPNG(const uint8_t* data, int32_t dataSize, void** output, int32_t* outputSize,
    int32_t recordSize, char16_t* errorText);
ORV_EXPORT void FreeAndNilOutput(void** output);

/* The exports' types, for hosts that look them up by name. */
typedef int32_t (*TRenderPrintout)(const char16_t*, const char16_t*, int32_t);
typedef int32_t (*TRenderPNG)(const uint8_t*, int32_t, void**, int32_t*, int32_t, char16_t*);
typedef void (*TFreeAndNilOutput)(void**);

#ifdef __cplusplus
}
#endif

#endif
