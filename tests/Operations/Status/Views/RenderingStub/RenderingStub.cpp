// A stand-in of the rendering library for the report view's tests. It
// renders every input to the same small picture (8 x 4, the left half black)
// and notes each load, call, free and unload, one line each, in the file the
// environment variable RENDERING_STUB_LOG names. Inputs starting "FAIL" get
// result 2, "EMPTY" result 3 and "JUNK" bytes that are no PNG. Built without
// STUB_WITH_RENDER it lacks RenderPNG.
#define ORV_BUILDING_LIBRARY
#include "ORVPrintoutRendering.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[maybe_unused]] const unsigned char Picture[]
    = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
          0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x9B, 0xB6, 0x43, 0x5D, 0x00, 0x00, 0x00,
          0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xE0, 0x67, 0x00, 0x43, 0x00, 0x00, 0xF8, 0x00, 0x3D, 0x0B,
          0x4C, 0xF3, 0x17, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82 };
[[maybe_unused]] const char Junk[] = "no picture here";

void Note(const char* line)
{
    const char* path = std::getenv("RENDERING_STUB_LOG");
    if (!path)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", line);
        std::fclose(file);
    }
}

[[maybe_unused]] bool StartsWith(const uint8_t* data, int32_t size, const char* prefix)
{
    const size_t length = std::strlen(prefix);
    return data && size >= int32_t(length) && std::memcmp(data, prefix, length) == 0;
}

__attribute__((constructor)) void Loaded()
{
    Note("load");
}

__attribute__((destructor)) void Unloaded()
{
    Note("unload");
}

} // namespace

#ifdef STUB_WITH_RENDER
int32_t RenderPNG(
    const uint8_t* data, int32_t dataSize, void** output, int32_t* outputSize, int32_t recordSize, char16_t* errorText)
{
    char line[96];
    std::snprintf(line, sizeof line, "render %d bytes, record size %d, %s", int(dataSize), int(recordSize),
        errorText ? "error text" : "no error text");
    Note(line);
    if (StartsWith(data, dataSize, "FAIL"))
        return 2;
    if (StartsWith(data, dataSize, "EMPTY")) {
        *output = nullptr;
        *outputSize = 0;
        return 3;
    }
    const bool junk = StartsWith(data, dataSize, "JUNK");
    const void* bytes = junk ? static_cast<const void*>(Junk) : static_cast<const void*>(Picture);
    const size_t size = junk ? sizeof Junk : sizeof Picture;
    *output = std::malloc(size);
    std::memcpy(*output, bytes, size);
    *outputSize = int32_t(size);
    return 0;
}
#endif

void FreeAndNilOutput(void** output)
{
    if (!output || !*output)
        return;
    Note("free");
    std::free(*output);
    *output = nullptr;
}

int32_t RenderPrintout(const char16_t*, const char16_t*, int32_t)
{
    return 1;
}
