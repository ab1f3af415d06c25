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

// The widget application a call needs for its dialog and progress window:
// the host's, or one made for the call and deleted after it, the host's
// locale restored.
class TApplicationScope
{
public:
    TApplicationScope()
    {
        if (QCoreApplication::instance())
            return;
        FLocale = std::setlocale(LC_ALL, nullptr);
        static char name[] = "ORVPrintoutRendering";
        static char platformOption[] = "-platform";
        static char offscreen[] = "offscreen";
        // Qt takes the options it reads out of the list, so it is laid anew.
        static char* arguments[4];
        arguments[0] = name;
        arguments[1] = platformOption;
        arguments[2] = offscreen;
        arguments[3] = nullptr;
        // Without a display the windows are drawn off screen rather than
        // the host being stopped by a platform that cannot start.
        const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        static int count = 0;
        count = noDisplay ? 3 : 1;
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
        CheckLoaded();
        if (!inputFile)
            throw EInvalidArgument(QStringLiteral("Brak nazwy pliku wejściowego."));
        const QString input = QString::fromUtf16(inputFile);
        const QString output = outputFile ? QString::fromUtf16(outputFile) : QString();
        // A folder or a device is no printout file.
        if (!QFileInfo(input).isFile())
            return 1;
        const TApplicationScope application;
        const QImage page = RenderingEngine::RenderRecordFile(input, recordSize);
        if (page.isNull())
            throw EPrintoutSaveError(QStringLiteral("Wydruk nie zawiera żadnego wiersza."));
        ProtectedMemory::Viewer::Printer::SavePrintout(page, nullptr, output, QString());
        return 0;
    } catch (...) {
        return 2;
    }
}

ORV_EXPORT int32_t RenderPNG(
    const uint8_t* data, int32_t dataSize, void** output, int32_t* outputSize, int32_t recordSize, char16_t* errorText)
{
    try {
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
