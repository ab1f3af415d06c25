/* The rendering library as a host without Qt sees it: loaded by path,
   its three exports looked up by name, every result code and output
   checked, then unloaded; several times in a row, so that the sanitizers
   see whatever a load, a render or an unload leaves behind. Also: renders
   on two threads at once, a long barcode read back with zbar, a DISPLAY
   that names no server, and writes the disk refuses. */
#define _POSIX_C_SOURCE 200809L

#include "ORVPrintoutRendering.h"

#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <png.h>
#include <pthread.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zbar.h>

enum
{
    RecordSize = 82,
    HeaderSize = 6,
    MaxStream = 64 * 1024,
    PathCapacity = 512
};

static int passed;
static int failed;

#define CHECK(condition, ...)                                                                                          \
    do {                                                                                                               \
        if (condition) {                                                                                               \
            ++passed;                                                                                                  \
        } else {                                                                                                       \
            ++failed;                                                                                                  \
            fprintf(stderr, "%s:%d: ", __FILE__, __LINE__);                                                            \
            fprintf(stderr, __VA_ARGS__);                                                                              \
            fputc('\n', stderr);                                                                                       \
        }                                                                                                              \
    } while (0)

typedef struct
{
    void* Handle;
    TRenderPrintout RenderPrintout;
    TRenderPNG RenderPNG;
    TFreeAndNilOutput FreeAndNilOutput;
} TLibrary;

static int Load(const char* path, TLibrary* library)
{
    library->Handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library->Handle) {
        fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        return 0;
    }
    /* The exports are functions; POSIX lets their address pass through void*. */
    *(void**)&library->RenderPrintout = dlsym(library->Handle, "RenderPrintout");
    *(void**)&library->RenderPNG = dlsym(library->Handle, "RenderPNG");
    *(void**)&library->FreeAndNilOutput = dlsym(library->Handle, "FreeAndNilOutput");
    return library->RenderPrintout && library->RenderPNG && library->FreeAndNilOutput;
}

static void Unload(TLibrary* library)
{
    CHECK(dlclose(library->Handle) == 0, "dlclose: %s", dlerror());
    library->Handle = NULL;
}

/* A record stream: each record a header (flags, line width, one reserved
   byte) and a payload padded with blanks. */
typedef struct
{
    unsigned char Bytes[MaxStream];
    size_t Size;
} TStream;

static void AddRecord(TStream* stream, unsigned flags, char widthChar, const char* payload, size_t payloadSize)
{
    unsigned char* at = stream->Bytes + stream->Size;
    at[0] = (unsigned char)(flags & 0xFF);
    at[1] = (unsigned char)((flags >> 8) & 0xFF);
    at[2] = (unsigned char)((flags >> 16) & 0xFF);
    at[3] = (unsigned char)((flags >> 24) & 0xFF);
    at[4] = (unsigned char)widthChar;
    at[5] = 0;
    memset(at + HeaderSize, ' ', RecordSize);
    memcpy(at + HeaderSize, payload, payloadSize < RecordSize ? payloadSize : RecordSize);
    stream->Size += HeaderSize + RecordSize;
}

static void AddText(TStream* stream, unsigned flags, const char* text)
{
    AddRecord(stream, flags, '@', text, strlen(text));
}

/* A barcode record: bar height 60, margin 4, the text. */
static void AddBarcode(TStream* stream, const char* text)
{
    char payload[RecordSize + 1];
    snprintf(payload, sizeof payload,
        "\xbd"
        "EAN 060 04 %s",
        text);
    AddText(stream, 0, payload);
}

/* A short receipt: text lines, a barcode and a QR code. */
static void Receipt(TStream* stream)
{
    stream->Size = 0;
    AddText(stream, 0x80, "PARAGON FISKALNY");
    AddText(stream, 0x20 | 0x8, "SUMA PLN 12.34");
    AddText(stream, 0x1, "");
    AddText(stream, 0x100, "Linia ze znacznikami");
    AddText(stream, 0,
        "\xbd"
        "EAN 060 04 123456789012");
    AddText(stream, 0, "QRT0000023      004https://example.pl/p?42");
}

/* A barcode whose bar-height field holds letters. */
static void BadBarcode(TStream* stream)
{
    stream->Size = 0;
    AddText(stream, 0x80, "PRZED KODEM");
    AddText(stream, 0,
        "\xbd"
        "EAN ABC 04 123456789012");
}

static void WriteFile(const char* path, const unsigned char* bytes, size_t size)
{
    FILE* file = fopen(path, "wb");
    if (!file) {
        CHECK(0, "cannot write %s", path);
        return;
    }
    fwrite(bytes, 1, size, file);
    fclose(file);
}

/* The receipt, written to paragon.bin in the folder, whose path goes to
   input; the caller removes the file and frees the stream. */
static TStream* WriteReceipt(const char* folder, char* input, size_t capacity)
{
    TStream* stream = malloc(sizeof(TStream));
    Receipt(stream);
    snprintf(input, capacity, "%s/paragon.bin", folder);
    WriteFile(input, stream->Bytes, stream->Size);
    return stream;
}

/* The first bytes of a file, or 0 when it does not exist. */
static size_t ReadStart(const char* path, unsigned char* bytes, size_t capacity)
{
    FILE* file = fopen(path, "rb");
    if (!file)
        return 0;
    const size_t count = fread(bytes, 1, capacity, file);
    fclose(file);
    return count;
}

static int Exists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

/* UTF-8 to NUL-terminated UTF-16, for the paths the tests use. */
static const char16_t* Utf16(const char* text, char16_t* out)
{
    size_t n = 0;
    for (const unsigned char* s = (const unsigned char*)text; *s && n + 1 < PathCapacity;) {
        unsigned code = *s++;
        if (code >= 0xE0) {
            code = (code & 0x0F) << 12;
            code |= (unsigned)(*s++ & 0x3F) << 6;
            code |= (unsigned)(*s++ & 0x3F);
        } else if (code >= 0xC0) {
            code = (code & 0x1F) << 6;
            code |= (unsigned)(*s++ & 0x3F);
        }
        out[n++] = (char16_t)code;
    }
    out[n] = 0;
    return out;
}

static int Utf16Equals(const char16_t* text, const char* ascii)
{
    size_t i = 0;
    for (; ascii[i]; ++i)
        if (text[i] != (char16_t)(unsigned char)ascii[i])
            return 0;
    return text[i] == 0;
}

/* Every file a failed render might have left in the folder. */
static int FolderIsEmpty(const char* folder)
{
    DIR* dir = opendir(folder);
    int empty = 1;
    for (struct dirent* entry; dir && (entry = readdir(dir));)
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) {
            fprintf(stderr, "left behind: %s/%s\n", folder, entry->d_name);
            empty = 0;
        }
    if (dir)
        closedir(dir);
    return empty;
}

typedef struct
{
    const char* Name; /* output name in the output folder */
    int Result;
    const char* Magic; /* the file's first bytes; NULL: no file */
    size_t MagicSize;
} TOutputCase;

static void OutputFiles(const TLibrary* library, const char* folder)
{
    static const TOutputCase cases[] = {
        { "wydruk.pdf", 0, "%PDF-", 5 },
        { "wydruk.png", 0, "\x89PNG\r\n", 6 },
        { "wydruk.PNG", 0, "\x89PNG\r\n", 6 },
        { "wydruk.prn", 0, "\x89PNG\r\n", 6 },
        { "wydruk.jpg", 0, "\xFF\xD8\xFF", 3 },
        { "wydruk.bmp", 0, "BM", 2 },
        { "wydruk-\xC5\x82\xC4\x85\xC5\xBA.png", 0, "\x89PNG\r\n", 6 },
        { "wydruk.jpeg", 0, NULL, 0 },
        { "wydruk.xyz", 0, NULL, 0 },
        { "wydruk.txt", 2, NULL, 0 },
        { "brak-folderu/wydruk.png", 2, NULL, 0 },
    };
    char input[PathCapacity];
    char output[PathCapacity];
    char outputs[PathCapacity];
    char16_t input16[PathCapacity];
    char16_t output16[PathCapacity];
    TStream* stream = WriteReceipt(folder, input, sizeof input);
    snprintf(outputs, sizeof outputs, "%s/out", folder);
    mkdir(outputs, 0700);
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const TOutputCase* c = &cases[i];
        snprintf(output, sizeof output, "%.200s/%.200s", outputs, c->Name);
        const int32_t result = library->RenderPrintout(Utf16(input, input16), Utf16(output, output16), RecordSize);
        CHECK(result == c->Result, "%s: result %d, expected %d", c->Name, (int)result, c->Result);
        unsigned char start[32] = { 0 };
        const size_t size = ReadStart(output, start, sizeof start);
        if (c->Magic) {
            CHECK(size >= c->MagicSize && memcmp(start, c->Magic, c->MagicSize) == 0, "%s: not the expected file",
                c->Name);
            remove(output);
        } else {
            CHECK(!Exists(output), "%s: a file was written", c->Name);
        }
        if (strcmp(c->Name, "wydruk.bmp") == 0)
            CHECK(size >= 30 && start[28] == 1 && start[29] == 0, "bmp: %u bits per pixel", start[28]);
    }
    CHECK(FolderIsEmpty(outputs), "output folder not empty");
    rmdir(outputs);
    remove(input);
    free(stream);
}

static void PrintoutInputs(const TLibrary* library, const char* folder)
{
    char path[PathCapacity];
    char output[PathCapacity];
    char16_t path16[PathCapacity];
    char16_t output16[PathCapacity];
    snprintf(output, sizeof output, "%s/wynik.png", folder);
    Utf16(output, output16);

    snprintf(path, sizeof path, "%s/nie-ma-takiego.bin", folder);
    CHECK(library->RenderPrintout(Utf16(path, path16), output16, RecordSize) == 1, "missing input");
    CHECK(library->RenderPrintout(Utf16(folder, path16), output16, RecordSize) == 1, "folder as input");
    CHECK(library->RenderPrintout(NULL, output16, RecordSize) == 2, "null input");

    /* No complete record, and a page whose every record is skipped. */
    TStream* stream = malloc(sizeof(TStream));
    snprintf(path, sizeof path, "%s/pusty.bin", folder);
    WriteFile(path, (const unsigned char*)"", 0);
    CHECK(library->RenderPrintout(Utf16(path, path16), output16, RecordSize) == 2, "empty input");
    stream->Size = 0;
    AddText(stream, 0x10000, "POMINIETY");
    snprintf(path, sizeof path, "%s/pominiete.bin", folder);
    WriteFile(path, stream->Bytes, stream->Size);
    CHECK(library->RenderPrintout(Utf16(path, path16), output16, RecordSize) == 2, "page without rows");
    CHECK(!Exists(output), "a page without rows left a file");
    remove(path);
    snprintf(path, sizeof path, "%s/pusty.bin", folder);
    remove(path);

    /* A number field with letters fails the render, and no file is left. */
    BadBarcode(stream);
    snprintf(path, sizeof path, "%s/zly.bin", folder);
    WriteFile(path, stream->Bytes, stream->Size);
    CHECK(library->RenderPrintout(Utf16(path, path16), output16, RecordSize) == 2, "letters in a number field");
    CHECK(!Exists(output), "a failed render left a file");

    /* No output name asks for one in the save dialog, which nobody could
       answer off screen: refused, nothing written. */
    Receipt(stream);
    WriteFile(path, stream->Bytes, stream->Size);
    CHECK(library->RenderPrintout(Utf16(path, path16), NULL, RecordSize) == 2, "no output name off screen");
    CHECK(library->RenderPrintout(Utf16(path, path16), u"", RecordSize) == 2, "empty output name off screen");
    remove(path);
    free(stream);
}

static void MemoryRenders(const TLibrary* library)
{
    TStream* stream = malloc(sizeof(TStream));
    static int sentinel;
    void* const untouched = &sentinel;
    char16_t errorText[ORV_ERROR_TEXT_CAPACITY + 16];

    Receipt(stream);
    void* output = untouched;
    int32_t outputSize = -7;
    CHECK(library->RenderPNG(stream->Bytes, (int32_t)stream->Size, &output, &outputSize, RecordSize, NULL) == 0,
        "receipt");
    CHECK(output != untouched && output && outputSize > 8 && memcmp(output, "\x89PNG\r\n\x1a\n", 8) == 0,
        "receipt: not a PNG block");
    library->FreeAndNilOutput(&output);
    CHECK(output == NULL, "freed block not nil");
    library->FreeAndNilOutput(&output);
    CHECK(output == NULL, "second free");
    library->FreeAndNilOutput(NULL);

    /* Failures keep the caller's variables and end the text within the
       capacity; the units past it stay as they were. */
    BadBarcode(stream);
    for (size_t i = 0; i < sizeof errorText / sizeof errorText[0]; ++i)
        errorText[i] = 0xFFFF;
    output = untouched;
    outputSize = -7;
    CHECK(library->RenderPNG(stream->Bytes, (int32_t)stream->Size, &output, &outputSize, RecordSize, errorText) == 2,
        "letters in a number field");
    CHECK(output == untouched && outputSize == -7, "failure touched the outputs");
    size_t length = 0;
    while (length < ORV_ERROR_TEXT_CAPACITY && errorText[length] != 0)
        ++length;
    CHECK(length > 0 && length < ORV_ERROR_TEXT_CAPACITY, "error text not terminated within the capacity");
    for (size_t i = ORV_ERROR_TEXT_CAPACITY; i < sizeof errorText / sizeof errorText[0]; ++i)
        CHECK(errorText[i] == 0xFFFF, "written past the capacity at %zu", i);
    CHECK(library->RenderPNG(stream->Bytes, (int32_t)stream->Size, &output, &outputSize, RecordSize, NULL) == 2,
        "failure without an error buffer");
    CHECK(output == untouched && outputSize == -7, "failure without a buffer touched the outputs");

    /* Bad arguments. */
    typedef struct
    {
        const char* What;
        const uint8_t* Data;
        int32_t DataSize;
        int UseOutput;
        int UseOutputSize;
        int32_t RecordSize;
    } TArgumentCase;
    const TArgumentCase arguments[] = {
        { "null data with a size", NULL, 88, 1, 1, RecordSize },
        { "negative size", stream->Bytes, -1, 1, 1, RecordSize },
        { "null output", stream->Bytes, (int32_t)stream->Size, 0, 1, RecordSize },
        { "null output size", stream->Bytes, (int32_t)stream->Size, 1, 0, RecordSize },
        { "no data at all", NULL, 0, 1, 1, RecordSize },
    };
    for (size_t i = 0; i < sizeof arguments / sizeof arguments[0]; ++i) {
        const TArgumentCase* c = &arguments[i];
        output = untouched;
        outputSize = -7;
        errorText[0] = 0xFFFF;
        const int32_t result = library->RenderPNG(c->Data, c->DataSize, c->UseOutput ? &output : NULL,
            c->UseOutputSize ? &outputSize : NULL, c->RecordSize, errorText);
        CHECK(result == 2, "%s: result %d", c->What, (int)result);
        CHECK(errorText[0] != 0xFFFF && errorText[0] != 0, "%s: no message", c->What);
        CHECK(output == untouched && outputSize == -7, "%s: outputs touched", c->What);
    }
    CHECK(Utf16Equals(errorText, "Brak rekord\xF3w wydruku."), "no records: another message");

    /* A record size that settles below 1. */
    stream->Size = 0;
    AddRecord(stream, 0, ',', "X", 1);
    CHECK(library->RenderPNG(stream->Bytes, HeaderSize + 1, &output, &outputSize, 0, errorText) == 2, "record size 0");
    CHECK(library->RenderPNG(stream->Bytes, HeaderSize + 1, &output, &outputSize, -5, errorText) == 2,
        "negative record size");

    /* A page without rows encodes to nothing. */
    stream->Size = 0;
    AddText(stream, 0x80 | 0x10000, "POMINIETY");
    output = untouched;
    outputSize = -7;
    CHECK(library->RenderPNG(stream->Bytes, (int32_t)stream->Size, &output, &outputSize, RecordSize, errorText) == 3,
        "page without rows");
    CHECK(output == NULL && outputSize == 0, "page without rows: outputs not cleared");
    free(stream);
}

/* The text of the one barcode zbar finds in a PNG file, in text (capacity
   bytes with its NUL); 0 when it finds none or several. Each pixel becomes
   Scale x Scale with a white border, as zbar wants more than one pixel a bar. */
static int ScanPng(const void* png, size_t size, char* text, size_t capacity)
{
    enum
    {
        Scale = 2,
        Border = 16
    };
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png, size))
        return 0;
    image.format = PNG_FORMAT_GRAY;
    unsigned char* grey = malloc(PNG_IMAGE_SIZE(image));
    if (!grey || !png_image_finish_read(&image, NULL, grey, 0, NULL)) {
        png_image_free(&image);
        free(grey);
        return 0;
    }
    const unsigned width = (image.width + 2 * Border) * Scale;
    const unsigned height = (image.height + 2 * Border) * Scale;
    unsigned char* pixels = malloc((size_t)width * height);
    memset(pixels, 255, (size_t)width * height);
    for (unsigned y = 0; y < image.height * Scale; ++y)
        for (unsigned x = 0; x < image.width * Scale; ++x)
            pixels[(size_t)(y + Border * Scale) * width + x + Border * Scale]
                = grey[(size_t)(y / Scale) * image.width + x / Scale];
    free(grey);
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* picture = zbar_image_create();
    zbar_image_set_format(picture, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(picture, width, height);
    zbar_image_set_data(picture, pixels, (unsigned long)width * height, NULL);
    int found = 0;
    if (zbar_scan_image(scanner, picture) == 1) {
        const zbar_symbol_t* symbol = zbar_image_first_symbol(picture);
        if (zbar_symbol_get_type(symbol) == ZBAR_CODE128 && zbar_symbol_get_data_length(symbol) < capacity) {
            memcpy(text, zbar_symbol_get_data(symbol), zbar_symbol_get_data_length(symbol));
            text[zbar_symbol_get_data_length(symbol)] = 0;
            found = 1;
        }
    }
    zbar_image_destroy(picture);
    zbar_image_scanner_destroy(scanner);
    free(pixels);
    return found;
}

/* Barcodes of 60 characters (as many as libzint takes) and longer, on the
   wide family's page of 832 pixels, read back by a scanner. */
static void LongBarcodes(const TLibrary* library)
{
    static const size_t lengths[] = { 60, 65, 70 };
    TStream* stream = malloc(sizeof(TStream));
    char text[RecordSize + 1];
    char scanned[RecordSize + 1];
    for (size_t i = 0; i < sizeof lengths / sizeof lengths[0]; ++i) {
        for (size_t j = 0; j < lengths[i]; ++j)
            text[j] = (char)('!' + (j * 7 + i) % 94);
        text[lengths[i]] = 0;
        stream->Size = 0;
        AddText(stream, 0x80 | 0x20000, "KOD");
        AddBarcode(stream, text);
        void* output = NULL;
        int32_t outputSize = 0;
        const int32_t result
            = library->RenderPNG(stream->Bytes, (int32_t)stream->Size, &output, &outputSize, RecordSize, NULL);
        CHECK(result == 0, "%zu characters: result %d", lengths[i], (int)result);
        if (result != 0)
            continue;
        CHECK(ScanPng(output, (size_t)outputSize, scanned, sizeof scanned) && strcmp(scanned, text) == 0,
            "%zu characters: not read back", lengths[i]);
        library->FreeAndNilOutput(&output);
    }
    free(stream);
}

/* One thread's renders of the shared stream, each kept. */
enum
{
    ThreadCount = 2,
    RendersPerThread = 4
};

typedef struct
{
    const TLibrary* Library;
    const TStream* Stream;
    pthread_barrier_t* Start;
    void* Outputs[RendersPerThread];
    int32_t Sizes[RendersPerThread];
    int Results[RendersPerThread];
} TThreadRenders;

static void* RenderOnThread(void* argument)
{
    TThreadRenders* renders = argument;
    pthread_barrier_wait(renders->Start);
    for (int i = 0; i < RendersPerThread; ++i) {
        renders->Outputs[i] = NULL;
        renders->Results[i] = renders->Library->RenderPNG(renders->Stream->Bytes, (int32_t)renders->Stream->Size,
            &renders->Outputs[i], &renders->Sizes[i], RecordSize, NULL);
    }
    return NULL;
}

/* The first calls after a load, from two threads at once, give the bytes
   that one thread gets alone afterwards. */
static void TwoThreads(const TLibrary* library)
{
    TStream* stream = malloc(sizeof(TStream));
    Receipt(stream);
    for (int i = 0; i < 40; ++i)
        AddText(stream,
            (unsigned)(i % 3 == 0 ? 0x20 | 0x8
                    : i % 3 == 1  ? 0x4000
                                  : 0x100),
            "Towar 01   2 x 3,00 = 6,00 A");
    pthread_barrier_t start;
    pthread_barrier_init(&start, NULL, ThreadCount);
    TThreadRenders renders[ThreadCount];
    pthread_t threads[ThreadCount];
    for (int t = 0; t < ThreadCount; ++t) {
        renders[t].Library = library;
        renders[t].Stream = stream;
        renders[t].Start = &start;
        CHECK(pthread_create(&threads[t], NULL, RenderOnThread, &renders[t]) == 0, "thread %d not started", t);
    }
    for (int t = 0; t < ThreadCount; ++t)
        pthread_join(threads[t], NULL);
    pthread_barrier_destroy(&start);
    void* alone = NULL;
    int32_t aloneSize = 0;
    CHECK(library->RenderPNG(stream->Bytes, (int32_t)stream->Size, &alone, &aloneSize, RecordSize, NULL) == 0,
        "one thread alone");
    for (int t = 0; t < ThreadCount; ++t)
        for (int i = 0; i < RendersPerThread; ++i) {
            CHECK(renders[t].Results[i] == 0, "thread %d render %d: result %d", t, i, renders[t].Results[i]);
            CHECK(alone && renders[t].Sizes[i] == aloneSize
                    && memcmp(renders[t].Outputs[i], alone, (size_t)aloneSize) == 0,
                "thread %d render %d: other bytes than alone", t, i);
            library->FreeAndNilOutput(&renders[t].Outputs[i]);
        }
    library->FreeAndNilOutput(&alone);
    free(stream);
}

/* What a call writes to standard error, for the messages of RenderPrintout:
   through a pipe, which a file-size limit does not cut short. The messages
   are far fewer than a pipe holds. */
typedef struct
{
    int Saved;
    int Read;
} TErrorCapture;

static void CaptureErrors(TErrorCapture* capture)
{
    int ends[2];
    capture->Saved = -1;
    capture->Read = -1;
    if (pipe(ends) != 0)
        return;
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    fflush(stderr);
    capture->Saved = dup(2);
    dup2(ends[1], 2);
    close(ends[1]);
    capture->Read = ends[0];
}

/* Restores standard error and gives what was written to it. */
static const char* ReleaseErrors(TErrorCapture* capture)
{
    static char written[16384];
    written[0] = 0;
    if (capture->Read < 0)
        return written;
    fflush(stderr);
    dup2(capture->Saved, 2);
    close(capture->Saved);
    const ssize_t size = read(capture->Read, written, sizeof written - 1);
    close(capture->Read);
    written[size > 0 ? size : 0] = 0;
    return written;
}

/* The display variables of the environment, kept to be put back. */
static const char* const DisplayVariables[] = { "QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY" };
enum
{
    DisplayVariableCount = sizeof DisplayVariables / sizeof DisplayVariables[0]
};

typedef struct
{
    char* Values[DisplayVariableCount];
} TDisplayEnvironment;

static void SaveDisplayEnvironment(TDisplayEnvironment* saved)
{
    for (size_t i = 0; i < DisplayVariableCount; ++i) {
        const char* value = getenv(DisplayVariables[i]);
        saved->Values[i] = value ? strdup(value) : NULL;
    }
}

static void RestoreDisplayEnvironment(TDisplayEnvironment* saved)
{
    for (size_t i = 0; i < DisplayVariableCount; ++i) {
        if (saved->Values[i])
            setenv(DisplayVariables[i], saved->Values[i], 1);
        else
            unsetenv(DisplayVariables[i]);
        free(saved->Values[i]);
    }
}

/* A DISPLAY that names no server, and no platform chosen by the host: a
   file that needs no window is written off screen, the PDF's progress
   window falls back to it, and the save dialog, which nobody could answer,
   is refused with a message. Nothing stops the process. */
static void StaleDisplay(const TLibrary* library, const char* folder)
{
    char display[32] = "";
    for (int number = 90; number < 1000 && !display[0]; ++number) {
        char socket[64];
        snprintf(socket, sizeof socket, "/tmp/.X11-unix/X%d", number);
        if (access(socket, F_OK) != 0)
            snprintf(display, sizeof display, ":%d", number);
    }
    TDisplayEnvironment saved;
    SaveDisplayEnvironment(&saved);
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_SESSION_TYPE");
    setenv("DISPLAY", display, 1);

    char input[PathCapacity];
    char output[PathCapacity];
    char16_t input16[PathCapacity];
    char16_t output16[PathCapacity];
    TStream* stream = WriteReceipt(folder, input, sizeof input);
    Utf16(input, input16);

    static const TOutputCase cases[] = {
        { "bez-ekranu.png", 0, "\x89PNG\r\n", 6 },
        { "bez-ekranu.pdf", 0, "%PDF-", 5 },
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        snprintf(output, sizeof output, "%.200s/%.200s", folder, cases[i].Name);
        const int32_t result = library->RenderPrintout(input16, Utf16(output, output16), RecordSize);
        CHECK(result == cases[i].Result, "stale display, %s: result %d", cases[i].Name, (int)result);
        unsigned char start[8] = { 0 };
        CHECK(ReadStart(output, start, sizeof start) >= cases[i].MagicSize
                && memcmp(start, cases[i].Magic, cases[i].MagicSize) == 0,
            "stale display, %s: not the expected file", cases[i].Name);
        remove(output);
    }

    TErrorCapture capture;
    CaptureErrors(&capture);
    const int32_t result = library->RenderPrintout(input16, u"", RecordSize);
    CHECK(strstr(ReleaseErrors(&capture),
              "nie mo\xC5\xBC"
              "e pokaza\xC4\x87 okna zapisu"),
        "stale display, dialog: no message");
    CHECK(result == 2, "stale display, dialog: result %d", (int)result);

    void* png = NULL;
    int32_t pngSize = 0;
    CHECK(library->RenderPNG(stream->Bytes, (int32_t)stream->Size, &png, &pngSize, RecordSize, NULL) == 0,
        "stale display, RenderPNG");
    library->FreeAndNilOutput(&png);

    remove(input);
    free(stream);
    RestoreDisplayEnvironment(&saved);
}

/* A write the disk refuses (here the process may not make a file longer
   than a few bytes, as a full disk would refuse it): result 2, the message
   names the file and the system's reason, and the file that was there
   stays byte for byte. */
static void RefusedWrites(const TLibrary* library, const char* folder)
{
    static const char* const names[] = { "pelny.png", "pelny.pdf", "pelny.jpg", "pelny.bmp" };
    static const char old[] = "stary wydruk";
    char input[PathCapacity];
    char output[PathCapacity];
    char16_t input16[PathCapacity];
    char16_t output16[PathCapacity];
    TStream* stream = WriteReceipt(folder, input, sizeof input);
    Utf16(input, input16);
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
        snprintf(output, sizeof output, "%.200s/%.200s", folder, names[i]);
        WriteFile(output, (const unsigned char*)old, sizeof old - 1);
        TErrorCapture capture;
        CaptureErrors(&capture);
        struct sigaction ignore = { 0 };
        struct sigaction savedSignal;
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &savedSignal);
        struct rlimit savedLimit;
        getrlimit(RLIMIT_FSIZE, &savedLimit);
        struct rlimit limit = savedLimit;
        limit.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &limit);
        const int32_t result = library->RenderPrintout(input16, Utf16(output, output16), RecordSize);
        setrlimit(RLIMIT_FSIZE, &savedLimit);
        sigaction(SIGXFSZ, &savedSignal, NULL);
        const char* told = ReleaseErrors(&capture);

        CHECK(result == 2, "%s refused: result %d", names[i], (int)result);
        CHECK(strstr(told, output) && strstr(told, strerror(EFBIG)), "%s refused: the message gives no reason: %s",
            names[i], told);
        unsigned char start[32] = { 0 };
        CHECK(ReadStart(output, start, sizeof start) == sizeof old - 1 && memcmp(start, old, sizeof old - 1) == 0,
            "%s refused: the old file was not kept", names[i]);
        remove(output);
    }
    remove(input);
    free(stream);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s path-to-libORVPrintoutRendering.so\n", argv[0]);
        return 2;
    }
    char folder[] = "/tmp/orv-harness-XXXXXX";
    if (!mkdtemp(folder)) {
        perror("mkdtemp");
        return 2;
    }
    /* Load, render every way, unload; again, so that a second load starts
       from what the first unload left. */
    for (int round = 0; round < 3; ++round) {
        TLibrary library;
        if (!Load(argv[1], &library)) {
            ++failed;
            break;
        }
        TwoThreads(&library);
        MemoryRenders(&library);
        LongBarcodes(&library);
        PrintoutInputs(&library, folder);
        OutputFiles(&library, folder);
        if (round == 0) {
            StaleDisplay(&library, folder);
            RefusedWrites(&library, folder);
        }
        Unload(&library);
    }
    CHECK(FolderIsEmpty(folder), "files left in %s", folder);
    rmdir(folder);
    printf("harness: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
