/*
 * Resolves the lock password from two INI files that share one section and key: the embedded
 * defaults, and the user's own file, which wins once it holds the key. Value reads and SetValue
 * writes. A password equal to the shipped one is never stored, so whoever keeps it follows the
 * embedded defaults. Escape on writing and Unescape on reading must stay paired.
 */
#include "Configuration.LockPassword.h"

#include "Common.EdgeBlanks.h"
#include "Common.Format.h"
#include "Common.IniFile.h"
#include "Common.WholeFile.h"
#include "Configuration.h"
#include "Translation.h"

#include <QFile>

namespace Configuration::LockPassword {

namespace {

const QString Section = QStringLiteral("Serwis");
const QString Key = QStringLiteral("HasloBlokady");

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions GroupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

QString ReadFrom(const QString& fileName)
{
    const TIniFile ini(fileName, TIniEncoding::Utf8Bom);
    return Common::EdgeBlanks::Unescape(ini.ReadString(Section, Key, QString()));
}

bool HoldsValue(const QString& fileName)
{
    // The key's presence decides, not its content, so an empty password set by the user still
    // counts as a value.
    return TIniFile(fileName, TIniEncoding::Utf8Bom).ValueExists(Section, Key);
}

} // namespace

QString DefaultsFileName()
{
    return QStringLiteral(":/Pelmar3_defaults_INI");
}

QString UserFileName()
{
    return SettingsFolder() + QStringLiteral("Hasla.ini");
}

QString ShippedValue()
{
    return ReadFrom(DefaultsFileName());
}

QString Value()
{
    const QString fileName = UserFileName();
    if (!QFile::exists(fileName))
        return ShippedValue();
    // Done before the file is read. With mode 0644 the mask leaves the two read bits of group and
    // others, so the mode becomes 0600.
    if ((QFile::permissions(fileName) & GroupOrOthers) != QFileDevice::Permissions())
        QFile::setPermissions(fileName, OwnerOnly);
    try {
        return HoldsValue(fileName) ? ReadFrom(fileName) : ShippedValue();
    } catch (const EIniFileError&) {
        // Unreadable: the views start from the shipped value; saving a new
        // one from the settings dialog reports the file's fault.
        return ShippedValue();
    }
}

void SetValue(const QString& password)
{
    const QString fileName = UserFileName();
    if (password == ShippedValue()) {
        if (QFile::exists(fileName) && !QFile::remove(fileName))
            throw EIniFileError(Common::Format(Translate(QStringLiteral("Nie można usunąć pliku %s.")), fileName));
        return;
    }
    TIniFile ini;
    ini.SetEncoding(TIniEncoding::Utf8Bom);
    ini.WriteString(Section, Key, Common::EdgeBlanks::Escape(password));
    try {
        // Owner-only before a byte of the secret is written.
        Common::WholeFile::Write(fileName, ini.ToBytes(), OwnerOnly);
    } catch (const EFileWriteError& e) {
        // Rethrown as EIniFileError, so that callers handle one exception type for both the
        // removal and the write.
        throw EIniFileError(e.Message());
    }
}

} // namespace Configuration::LockPassword
