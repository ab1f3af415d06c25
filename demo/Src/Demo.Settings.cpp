/*
 * Gives access to one INI file without keeping its contents between calls. Reads go through Read
 * and writes through Update. Both parse the file with ReadFile but treat an Exception differently:
 * Read falls back to an empty document, so the caller's default applies, while Update reports
 * through Fail and returns false. FFailureTold is the state that links one failed write to the
 * next.
 */
#include "Demo.Settings.h"

#include "Common.IniFile.h"
#include "Common.UserFolders.h"

#include <QtDebug>

namespace {

TIniFile ReadFile(const QString& fileName)
{
    return TIniFile(fileName, TIniEncoding::Utf8Bom);
}

} // namespace

TDemoSettings::TDemoSettings(QString fileName)
    : FFileName(std::move(fileName))
{
}

QString TDemoSettings::DefaultFolder()
{
    return Common::UserFolders::SettingsFolder(QLatin1String(ProgramName));
}

QString TDemoSettings::DefaultFileName()
{
    return DefaultFolder() + QLatin1String(ProgramName) + QStringLiteral(".ini");
}

TIniFile TDemoSettings::Read() const
{
    try {
        return ReadFile(FFileName);
    } catch (const Exception& e) {
        qWarning().noquote() << "Settings not read:" << e.Message();
        return TIniFile();
    }
}

QString TDemoSettings::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return Read().ReadString(section, key, defaultValue);
}

bool TDemoSettings::WriteString(const QString& section, const QString& key, const QString& value)
{
    return Update([&](TIniFile& ini) { ini.WriteString(section, key, value); });
}

bool TDemoSettings::Update(const std::function<void(TIniFile& ini)>& change)
{
    try {
        // A file that does not read is not overwritten.
        TIniFile ini = ReadFile(FFileName);
        // An Exception thrown by the callback skips UpdateFile and is reported like a failed read.
        change(ini);
        ini.UpdateFile();
        return true;
    } catch (const Exception& e) {
        Fail(e.Message());
        return false;
    }
}

QString TDemoSettings::BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool TDemoSettings::BoolValue(const QString& text, bool defaultValue)
{
    // The text " yes " becomes "YES" and gives true; "1" is in neither list and gives the default.
    const QString value = text.trimmed().toUpper();
    if (value == QLatin1String("TRUE") || value == QLatin1String("YES") || value == QLatin1String("Y"))
        return true;
    if (value == QLatin1String("FALSE") || value == QLatin1String("NO") || value == QLatin1String("N"))
        return false;
    return defaultValue;
}

QString TDemoSettings::SellerWebAddress() const
{
    const QString address = ReadString(QStringLiteral("Receipts"), QStringLiteral("SellerWebAddress"), QString());
    // A value of blanks counts as not set.
    return address.trimmed().isEmpty() ? QLatin1String(DefaultSellerWebAddress) : address.trimmed();
}

QString TDemoSettings::EReceiptHUBAddress() const
{
    const QString address = ReadString(QStringLiteral("EDocuments"), QStringLiteral("EReceiptHUBAddress"), QString());
    return address.trimmed().isEmpty() ? QLatin1String(DefaultEReceiptHUBAddress) : address.trimmed();
}

QString TDemoSettings::PC2PortConfigString() const
{
    return ReadString(QStringLiteral("PC2"), QStringLiteral("PortConfigString"), QString()).trimmed();
}

void TDemoSettings::Fail(const QString& message)
{
    qWarning().noquote() << "Settings not saved:" << message;
    if (FFailureTold)
        return;
    // Set before the call, so a write that fails inside OnFailure does not call it again. It is
    // set without a handler too, so OnFailure must be assigned before the first failure to hear of
    // it.
    FFailureTold = true;
    if (OnFailure)
        OnFailure(QStringLiteral("The settings could not be saved to %1.\n%2").arg(FFileName, message));
}
