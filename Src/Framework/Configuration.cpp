#include "Configuration.h"

#include "Common.UserFolders.h"

#include <QtDebug>

#include <memory>

TConfiguration::TConfiguration(const QString& fileName)
{
    const QString name = fileName.isEmpty() ? Configuration::SettingsFileName() : fileName;
    try {
        FIni = TIniFile(name, TIniEncoding::Utf8Bom);
    } catch (const EIniFileError& e) {
        FLoadError = e.Message();
        FIni = TIniFile();
        FIni.SetFileName(name);
        FIni.SetEncoding(TIniEncoding::Utf8Bom);
    }
}

TConfiguration::~TConfiguration()
{
    try {
        Flush();
    } catch (const Exception& e) {
        qWarning("%s", e.what());
    }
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

void TConfiguration::Flush()
{
    // Writing the empty store over a file that could not be read would lose
    // every setting in it.
    if (!FLoadError.isEmpty())
        return;
    FIni.UpdateFile();
}

namespace Configuration {

namespace {
std::unique_ptr<TConfiguration>& Instance()
{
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

QString OperationSection(const QString& viewClassName, int operationId)
{
    return OperationSection(viewClassName) + QLatin1Char('.') + QString::number(operationId);
}

} // namespace Configuration
