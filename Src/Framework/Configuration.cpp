/*
 * Keeps the program's settings in one in-memory INI document: the constructor loads the file,
 * reads and writes touch only FIni, and Flush writes it back, at the latest from the destructor. A
 * load error leaves the store empty and makes Flush refuse, whereas a file that is absent or was
 * set aside leaves it empty but writable. Config creates the shared instance on first use and
 * FreeConfig destroys it, which flushes it. The remaining functions build file, section and key
 * names.
 */
#include "Configuration.h"

#include "Common.Format.h"
#include "Common.UserFolders.h"
#include "Translation.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <exception>
#include <memory>

TConfiguration::TConfiguration(const QString& fileName)
{
    const QString name = fileName.isEmpty() ? Configuration::SettingsFileName() : fileName;
    // Set before loading, so the store knows its file even when that file is missing or the load
    // fails.
    FIni.SetFileName(name);
    FIni.SetEncoding(TIniEncoding::Utf8Bom);
    try {
        Load(name);
    } catch (const EIniFileError& e) {
        FLoadError = e.Message();
        // Drops whatever the failed load left in the store. FLoadError is not reset afterwards, so
        // Flush keeps returning false for this object.
        FIni.Clear();
    }
}

TConfiguration::~TConfiguration()
{
    // A failed save has been reported by Flush; what the report itself
    // raises must not leave a destructor.
    try {
        Flush();
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    } catch (...) {
        qWarning("settings: the report of a failed save failed");
    }
}

void TConfiguration::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return;
    const qint64 limit = TIniFile::DefaultMaxFileSize;
    if (file.size() > limit)
        throw EIniFileError(Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, file.size()));
    if (!file.open(QIODevice::ReadOnly))
        throw EIniFileError(Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    // Asks for one byte more than allowed: a file that grew after the size check then shows up as
    // too large, while memory use stays bounded. Exactly limit bytes are still accepted.
    const QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit)
        throw EIniFileError(Common::Format(Translate("Plik %s jest za duży (%d bajtów)."), fileName, bytes.size()));
    // A failed read can return fewer bytes or none, just as a short file does; only the error
    // state tells them apart.
    if (file.error() != QFileDevice::NoError)
        throw EIniFileError(Common::Format(Translate("Nie można odczytać pliku %s: %s"), fileName, file.errorString()));
    // SetAside may rename the file, which some platforms refuse while it is open.
    file.close();
    const QString text = TIniFile::DecodeBytesByLine(bytes);
    if (Configuration::LooksBinary(text)) {
        SetAside(fileName);
        // No FLoadError is set here: the old file is out of the way, so the next Flush may write a
        // new one under its name.
        return;
    }
    FIni.SetText(text);
}

void TConfiguration::SetAside(const QString& fileName)
{
    // Kept for the user to look at; the program goes on with defaults.
    const QString target = Common::UserFolders::SetAsideName(fileName);
    // The constructor turns this exception into a load error, so a file that could not be moved
    // stays in place and is not overwritten by Flush.
    if (!QFile::rename(fileName, target))
        throw EIniFileError(Common::Format(
            Translate("Plik %s nie jest plikiem tekstowym i nie można go przenieść w inne miejsce."), fileName));
    FSetAsideNote = Common::Format(Translate("Plik ustawień %s nie jest plikiem tekstowym. Przeniesiono go jako %s, a "
                                             "program uruchomiono z ustawieniami domyślnymi."),
        fileName, QFileInfo(target).fileName());
}

QString TConfiguration::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return FIni.ReadString(section, ident, defaultValue);
}

int TConfiguration::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    return FIni.ReadInteger(section, ident, defaultValue);
}

bool TConfiguration::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    return FIni.ReadBool(section, ident, defaultValue);
}

void TConfiguration::WriteString(const QString& section, const QString& ident, const QString& value)
{
    FIni.WriteString(section, ident, value);
}

void TConfiguration::WriteInteger(const QString& section, const QString& ident, int value)
{
    FIni.WriteInteger(section, ident, value);
}

void TConfiguration::WriteBool(const QString& section, const QString& ident, bool value)
{
    FIni.WriteBool(section, ident, value);
}

bool TConfiguration::Flush()
{
    // Writing the empty store over a file that could not be read would lose
    // every setting in it.
    if (!FLoadError.isEmpty())
        return false;
    try {
        FIni.UpdateFile();
    } catch (const EIniFileError& e) {
        if (!FSaveFailureReported) {
            // Set before the report is called, so a report that throws or calls Flush again does
            // not cause a second one.
            FSaveFailureReported = true;
            const QString message = Common::Format(
                Translate("Nie można zapisać ustawień programu:\r\n%s\r\n\r\nZmiany ustawień nie zostały zapisane."),
                e.Message());
            if (Configuration::SaveFailureReport)
                Configuration::SaveFailureReport(message);
        }
        return false;
    }
    FSaveFailureReported = false;
    return true;
}

namespace Configuration {

// Flush tests this before calling it, so assigning an empty function silences the report.
TSaveFailureReport SaveFailureReport = [](const QString& message) { qWarning("%s", qUtf8Printable(message)); };

// Works on decoded text, where bytes that could not be decoded appear as U+FFFD and count like
// control characters. Tab, CR and LF are ordinary text.
bool LooksBinary(const QString& text)
{
    if (text.isEmpty())
        return false;
    qsizetype controls = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == 0)
            return true;
        const bool c0 = code < 0x20 && code != u'\t' && code != u'\r' && code != u'\n';
        const bool c1 = code >= 0x7F && code < 0xA0;
        if (c0 || c1 || code == 0xFFFD)
            ++controls;
    }
    // Integer form of "more than 5 %", with a strict comparison: in 100 characters, 5 controls
    // give 100 > 100, which is still text, and 6 give 120 > 100, which is binary. In a text under
    // 20 characters a single control is enough.
    return controls * 20 > text.size();
}

namespace {
std::unique_ptr<TConfiguration>& Instance()
{
    // A local static is built on first call, so Config does not depend on the initialization order
    // of other globals.
    static std::unique_ptr<TConfiguration> instance;
    return instance;
}
} // namespace

QString SettingsFolder()
{
    return Common::UserFolders::SettingsFolder(QString::fromLatin1(ProgramName));
}

QString SettingsFileName()
{
    return SettingsFolder() + QString::fromLatin1(ProgramName) + QStringLiteral(".ini");
}

TConfiguration& Config()
{
    // A reference to the holder itself, so the assignment below fills the static that FreeConfig
    // later resets.
    auto& instance = Instance();
    if (!instance)
        instance = std::make_unique<TConfiguration>();
    return *instance;
}

void FreeConfig()
{
    Instance().reset();
}

QString Komunikacja::PamiecRS232(const QString& channel)
{
    return channel + QStringLiteral(".PamiecRS232");
}

QString Komunikacja::PamiecTCPIP(const QString& channel)
{
    return channel + QStringLiteral(".PamiecTCPIP");
}

QString Logowanie::ChannelSection(const QString& channel)
{
    return QString::fromLatin1(Section) + QLatin1Char('.') + channel;
}

QString OperationSection(const QString& viewClassName)
{
    return QStringLiteral("Operacja.") + viewClassName;
}

// The id keeps apart operations that share a view class: "TComboEditView" with 209 gives
// "Operacja.TComboEditView.209".
QString OperationSection(const QString& viewClassName, int operationId)
{
    return OperationSection(viewClassName) + QLatin1Char('.') + QString::number(operationId);
}

} // namespace Configuration
