// The library's three exports and its load and unload. Nothing raised
// inside ever crosses them: every failure becomes result code 2.
#include "ORVPrintoutRendering.h"

#include "Common.Exception.h"
#include "Library.ErrorText.h"
#include "ProgressInfo.h"
#include "ProtectedMemory.Info.h"
#include "ProtectedMemory.Viewer.Fonts.h"
#include "ProtectedMemory.Viewer.Printer.h"
#include "RenderingEngine.h"

#include <QApplication>
#include <QFileInfo>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

// The font pictures are compiled into a static library; registering them
// here does not depend on the order in which the library's parts start.
static void RegisterFontResources()
{
    Q_INIT_RESOURCE(PelmarGraphicsFonts);
}

namespace {

namespace Fonts = ProtectedMemory::Viewer::Fonts;

// A bad argument of an export.
PELMAR_DECLARE_EXCEPTION(EInvalidArgument, Exception)
// A call made while another runs on the same thread.
PELMAR_DECLARE_EXCEPTION(EBusy, Exception)

// Why the library could not start; empty when it did.
QString& LoadFailure()
{
    static QString failure;
    return failure;
}

QString CurrentFailureMessage() noexcept
{
    try {
        try {
            throw;
        } catch (const Exception& e) {
            return e.Message();
        } catch (const std::bad_alloc&) {
            return QStringLiteral("Brak pamięci.");
        } catch (const std::exception& e) {
            return QString::fromLocal8Bit(e.what());
        }
    } catch (...) {
    }
    return QStringLiteral("Nieznany błąd.");
}

void CheckLoaded()
{
    if (!LoadFailure().isEmpty())
        throw Exception(LoadFailure());
}

// The platforms Qt would try for the host's display: QT_QPA_PLATFORM when it
// is set, else Wayland and X11 as their variables name a display; empty
// without a display.
QByteArray DisplayPlatforms()
{
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty())
        return chosen;
    QByteArrayList platforms;
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        platforms << "wayland";
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms << "xcb";
    return platforms.join(';');
}

// The widget application a call needs for its dialog and progress window:
// the host's, or one made for the call and deleted after it, the host's
// locale restored. Qt ends the whole process when no platform of its list
// starts, so the list always ends with the offscreen one: a call that shows
// no window draws off screen, one that does shows it on the host's display
// when that answers, and off screen otherwise, where the save dialog is
// refused.
class TApplicationScope
{
public:
    explicit TApplicationScope(bool showsWindows)
    {
        if (QCoreApplication::instance())
            return;
        FLocale = std::setlocale(LC_ALL, nullptr);
        static char name[] = "ORVPrintoutRendering";
        static char platformOption[] = "-platform";
        // Qt keeps the arguments for the application's life and takes the
        // options it reads out of the list, so both are laid anew each time.
        static QByteArray platforms;
        static char* arguments[4];
        static int count = 0;
        const QByteArray display = showsWindows ? DisplayPlatforms() : QByteArray();
        platforms = display.isEmpty() ? QByteArray("offscreen") : display + ";offscreen";
        arguments[0] = name;
        arguments[1] = platformOption;
        arguments[2] = platforms.data();
        arguments[3] = nullptr;
        count = 3;
        FApplication = std::make_unique<QApplication>(count, arguments);
    }

    ~TApplicationScope()
    {
        if (FApplication) {
            FApplication.reset();
            std::setlocale(LC_ALL, FLocale.constData());
        }
    }

    TApplicationScope(const TApplicationScope&) = delete;
    TApplicationScope& operator=(const TApplicationScope&) = delete;

private:
    std::unique_ptr<QApplication> FApplication;
    QByteArray FLocale;
};

// One call at a time: a call that overlaps another waits for it. A call made
// from inside another on the same thread (from the event loop of its dialog)
// is refused instead of waiting for ever.
class TCallGuard
{
public:
    TCallGuard()
    {
        if (Inside())
            throw EBusy(QStringLiteral("Biblioteka jest zajęta poprzednim wywołaniem na tym samym wątku."));
        FLock = std::unique_lock<std::mutex>(Mutex());
        Inside() = true;
    }

    ~TCallGuard() { Inside() = false; }

    TCallGuard(const TCallGuard&) = delete;
    TCallGuard& operator=(const TCallGuard&) = delete;

private:
    static std::mutex& Mutex()
    {
        static std::mutex mutex;
        return mutex;
    }
    static bool& Inside()
    {
        static thread_local bool inside = false;
        return inside;
    }

    std::unique_lock<std::mutex> FLock;
};

// A failure of RenderPrintout, which has no text to return, goes to the
// host's Qt message handler: standard error for a host without Qt.
void ReportFailure(const QString& message) noexcept
{
    try {
        qWarning("ORVPrintoutRendering: %s", qUtf8Printable(message));
    } catch (...) {
    }
}

// Frees what the load made, in the order the library lets go of it. Made
// after the fonts and the catalogue, so that it runs before their own
// clean-up, at unload and at the end of a process that never unloads.
struct TUnloadGuard
{
    TUnloadGuard() = default;
    TUnloadGuard(const TUnloadGuard&) = delete;
    TUnloadGuard& operator=(const TUnloadGuard&) = delete;
    ~TUnloadGuard()
    {
        if (QCoreApplication::instance())
            ProgressInfo::HideProgressInfo();
        Fonts::FreeFonts();
        ProtectedMemory::Info::FreePMInfo();
    }
};

__attribute__((constructor)) void LoadRenderingLibrary() noexcept
{
    try {
        RegisterFontResources();
        ProtectedMemory::Info::CreatePMInfo();
        Fonts::LoadFonts();
    } catch (...) {
        try {
            LoadFailure() = QStringLiteral("Biblioteka nie została zainicjowana: ") + CurrentFailureMessage();
        } catch (...) {
        }
    }
    static const TUnloadGuard unload;
}

} // namespace

extern "C" {

ORV_EXPORT int32_t RenderPrintout(const char16_t* inputFile, const char16_t* outputFile, int32_t recordSize)
{
    try {
        const TCallGuard call;
        CheckLoaded();
        if (!inputFile)
            throw EInvalidArgument(QStringLiteral("Brak nazwy pliku wejściowego."));
        const QString input = QString::fromUtf16(inputFile);
        const QString output = outputFile ? QString::fromUtf16(outputFile) : QString();
        // A folder or a device is no printout file.
        if (!QFileInfo(input).isFile())
            return 1;
        // The save dialog and the PDF's progress window are the only windows.
        const bool showsWindows = output.isEmpty()
            || ProtectedMemory::Info::ExtractFileExt(output).compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0;
        const TApplicationScope application(showsWindows);
        const QImage page = RenderingEngine::RenderRecordFile(input, recordSize);
        if (page.isNull())
            throw EPrintoutSaveError(QStringLiteral("Wydruk nie zawiera żadnego wiersza."));
        ProtectedMemory::Viewer::Printer::SavePrintout(page, nullptr, output, QString());
        return 0;
    } catch (...) {
        ReportFailure(CurrentFailureMessage());
        return 2;
    }
}

ORV_EXPORT int32_t RenderPNG(
    const uint8_t* data, int32_t dataSize, void** output, int32_t* outputSize, int32_t recordSize, char16_t* errorText)
{
    try {
        const TCallGuard call;
        CheckLoaded();
        if (!output || !outputSize)
            throw EInvalidArgument(QStringLiteral("Brak miejsca na obraz wynikowy."));
        if (dataSize < 0)
            throw EInvalidArgument(QStringLiteral("Ujemna długość danych wydruku."));
        if (!data && dataSize > 0)
            throw EInvalidArgument(QStringLiteral("Brak danych wydruku."));
        const QByteArray bytes
            = dataSize > 0 ? QByteArray(reinterpret_cast<const char*>(data), dataSize) : QByteArray();
        const QByteArray png = RenderingEngine::RenderRecordBytes(bytes, recordSize);
        if (png.size() < 1) {
            *output = nullptr;
            *outputSize = 0;
            return 3;
        }
        void* block = std::malloc(size_t(png.size()));
        if (!block)
            throw std::bad_alloc();
        std::memcpy(block, png.constData(), size_t(png.size()));
        *output = block;
        *outputSize = int32_t(png.size());
        return 0;
    } catch (...) {
        Library::ErrorText::CopyErrorText(errorText, ORV_ERROR_TEXT_CAPACITY, CurrentFailureMessage());
        return 2;
    }
}

ORV_EXPORT void FreeAndNilOutput(void** output)
{
    if (output && *output) {
        std::free(*output);
        *output = nullptr;
    }
}

} // extern "C"
