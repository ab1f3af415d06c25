/*
 * Turns printout records into a PNG by loading the rendering library for a single call. RenderPNG
 * checks the path, loads the library, resolves both exports, renders and passes a copy of the
 * bytes to the callback. Two guard objects undo the steps in reverse order on each way out,
 * including an exception from the callback.
 */
#include "Operations.Views.RenderingLibrary.h"

#include "ORVPrintoutRendering.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <limits>

namespace Operations::Views::RenderingLibrary {

const char* const LibraryFileName = "libORVPrintoutRendering.so";

TFolderHook FolderHook = [] { return QCoreApplication::applicationDirPath(); };

QString LibraryPath()
{
    // An empty hook falls back to the program's folder, since calling an empty std::function would
    // throw.
    const QString folder = FolderHook ? FolderHook() : QCoreApplication::applicationDirPath();
    return QDir(QFileInfo(folder).absoluteFilePath()).filePath(QString::fromLatin1(LibraryFileName));
}

namespace {

// Unloads the library when the render ends, however it ends.
class TLoadedLibrary
{
public:
    explicit TLoadedLibrary(const QString& path)
        : FLibrary(path)
    {
    }
    ~TLoadedLibrary()
    {
        if (FLibrary.isLoaded())
            FLibrary.unload();
    }
    TLoadedLibrary(const TLoadedLibrary&) = delete;
    TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;

    QLibrary& operator*() { return FLibrary; }
    QLibrary* operator->() { return &FLibrary; }

private:
    QLibrary FLibrary;
};

// Hands the library's block back to it when showing ends, however it ends.
class TOutputBlock
{
public:
    explicit TOutputBlock(TFreeAndNilOutput freeOutput)
        : FFree(freeOutput)
    {
    }
    // Runs also when the render failed and left Data null, so the library's function gets the
    // address of a null pointer then.
    ~TOutputBlock() { FFree(&Data); }
    TOutputBlock(const TOutputBlock&) = delete;
    TOutputBlock& operator=(const TOutputBlock&) = delete;

    void* Data = nullptr;

private:
    TFreeAndNilOutput FFree;
};

} // namespace

TRenderOutcome RenderPNG(
    const QByteArray& records, int recordSize, const std::function<void(const QByteArray& png)>& show)
{
    const QString path = LibraryPath();
    // A name without a folder would send the loader down its search path.
    if (!QFileInfo(path).isAbsolute() || !QFileInfo::exists(path))
        return TRenderOutcome::LibraryMissing;
    TLoadedLibrary library(path);
    if (!library->load())
        return TRenderOutcome::LibraryMissing;
    const auto render = reinterpret_cast<TRenderPNG>(library->resolve("RenderPNG"));
    const auto freeOutput = reinterpret_cast<TFreeAndNilOutput>(library->resolve("FreeAndNilOutput"));
    if (!render || !freeOutput)
        return TRenderOutcome::EntryMissing;
    // The library takes the length as int32_t; a larger size would be cut by the cast below.
    if (records.size() > std::numeric_limits<int32_t>::max())
        return TRenderOutcome::Failed;
    // Must be declared after the library guard: locals are destroyed in reverse order, so the
    // block is freed while the code of FreeAndNilOutput is still loaded.
    TOutputBlock output(freeOutput);
    int32_t outputSize = 0;
    const int32_t result = render(reinterpret_cast<const uint8_t*>(records.constData()), int32_t(records.size()),
        &output.Data, &outputSize, recordSize, nullptr);
    if (result != 0 || !output.Data || outputSize <= 0)
        return TRenderOutcome::Failed;
    // The QByteArray copies the bytes, so the callback may keep them after the block is freed.
    show(QByteArray(static_cast<const char*>(output.Data), outputSize));
    return TRenderOutcome::Rendered;
}

} // namespace Operations::Views::RenderingLibrary
