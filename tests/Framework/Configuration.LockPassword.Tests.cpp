/*
 * Checks how the lock password is chosen between the shipped value and a user's own, which lives
 * in a separate INI file beside the main settings. SetValue writes or removes that file and Value
 * reads it, so the file is the state the tests share, and the fixture removes it before and after
 * each one.
 */
#include "Configuration.LockPassword.h"

#include "Common.IniFile.h"
#include "Configuration.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace Configuration::LockPassword;

namespace {

class LockPasswordTest : public ::testing::Test
{
protected:
    void SetUp() override { QFile::remove(UserFileName()); }
    void TearDown() override { QFile::remove(UserFileName()); }
};

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file's mode bits; Qt adds the current user's own rights on top.
QFileDevice::Permissions Mode(const QString& fileName)
{
    return QFile::permissions(fileName) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

TEST_F(LockPasswordTest, TheShippedValueComesFromTheEmbeddedDefaults)
{
    EXPECT_EQ(ShippedValue(), QStringLiteral("plumb80716"));
    EXPECT_EQ(Value(), ShippedValue());
    EXPECT_EQ(UserFileName(), Configuration::SettingsFolder() + QStringLiteral("Hasla.ini"));
    EXPECT_NE(UserFileName(), Configuration::SettingsFileName());
}

TEST_F(LockPasswordTest, AUsersValueLivesInAnOwnerOnlyFile)
{
    SetValue(QStringLiteral(" hasło z blankami "));
    ASSERT_TRUE(QFile::exists(UserFileName()));
    EXPECT_EQ(Mode(UserFileName()), OwnerOnly);
    EXPECT_EQ(Value(), QStringLiteral(" hasło z blankami "));
    // Replaced, it stays owner-only.
    SetValue(QString());
    EXPECT_EQ(Value(), QString());
    EXPECT_EQ(Mode(UserFileName()), OwnerOnly);
    // Back to the shipped value: the file goes, so a new shipped value applies.
    SetValue(ShippedValue());
    EXPECT_FALSE(QFile::exists(UserFileName()));
}

TEST_F(LockPasswordTest, AFileOthersCouldReadIsMadeOwnerOnly)
{
    SetValue(QStringLiteral("abc"));
    // Opened up to 0644. The call to Value below must come before the mode check, because reading
    // is what narrows the rights again.
    ASSERT_TRUE(QFile::setPermissions(UserFileName(), OwnerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_EQ(Value(), QStringLiteral("abc"));
    EXPECT_EQ(Mode(UserFileName()), OwnerOnly);

    // A file without the key gives the shipped value.
    QFile file(UserFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Inne]\r\nx=1\r\n");
    file.close();
    EXPECT_EQ(Value(), ShippedValue());
}

TEST_F(LockPasswordTest, AFileThatCannotBeWrittenSaysSo)
{
    // A folder standing under the file's name makes the write fail. It is not empty, and
    // QFile::remove in TearDown does not delete folders, so the test clears it itself.
    ASSERT_TRUE(QDir().mkpath(UserFileName() + QStringLiteral("/x")));
    EXPECT_THROW(SetValue(QStringLiteral("abc")), EIniFileError);
    QDir(UserFileName()).removeRecursively();
}

} // namespace
