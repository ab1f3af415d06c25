#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// The binding of the printout rendering library: loaded by its full name
// from the program's folder only (never through the loader's search path),
// its exports looked up by name, the picture handed back to it and the
// library unloaded again, every time.
namespace Operations::Views::RenderingLibrary {

// The file name of the library in its folder.
extern const char* const LibraryFileName;

// The folder the library is loaded from; the program's folder by default.
using TFolderHook = std::function<QString()>;
extern TFolderHook FolderHook;

// The library's full name.
QString LibraryPath();

enum class TRenderOutcome
{
    LibraryMissing, // the library could not be loaded
    EntryMissing, // RenderPNG or FreeAndNilOutput is not exported
    Failed, // RenderPNG answered other than 0, or with no bytes
    Rendered,
};

// Renders printout records with RenderPNG (no error text asked for) and
// hands the PNG bytes to show. The library's block goes back to
// FreeAndNilOutput also when show raises; the library is unloaded in every
// case once it was loaded.
TRenderOutcome RenderPNG(
    const QByteArray& records, int recordSize, const std::function<void(const QByteArray& png)>& show);

} // namespace Operations::Views::RenderingLibrary
