/*
 * Checks how named fields, money amounts and printer status flags turn into text, with secret
 * values masked.
 */
#include "Control.DeviceStatus.h"
#include "Control.Types.h"
#include "Control.Values.h"

#include <gtest/gtest.h>

TEST(ZelkValues, AsStringPrintsNameValueLinesAndMasksSecrets)
{
    // The third member marks a field as secret: its name is still printed, its value becomes ***.
    const TZelkFields fields { { QStringLiteral("Address"), QStringLiteral("srv") },
        { QStringLiteral("Key"), QStringLiteral("tajny"), true }, { QStringLiteral("Encryption"), true },
        { QStringLiteral("Amount"), QVariant::fromValue(TCurrency::FromDouble(12.5)) },
        { QStringLiteral("Count"), 3 } };
    // The multi-line form leaves strings bare, while the call form puts them in quotes; the mask
    // stands unquoted in both.
    EXPECT_EQ(Control::Values::AsString(fields),
        QStringLiteral("Address: srv\r\nKey: ***\r\nEncryption: True\r\nAmount: 12.5000\r\nCount: 3"));
    EXPECT_EQ(Control::Values::FormatCall(QStringLiteral("Write"), fields),
        QStringLiteral("Write(Address=\"srv\", Key=***, Encryption=True, Amount=12.5000, Count=3)"));
}

TEST(ZelkValues, CurrencyKeepsFourDecimals)
{
    EXPECT_EQ(TCurrency::FromDouble(-0.125).ToString(), QStringLiteral("-0.1250"));
    // A unit is a ten-thousandth: 1234567 / 10000 = 123.4567.
    EXPECT_EQ(TCurrency::FromUnits(1234567).ToString(), QStringLiteral("123.4567"));
}

TEST(ZelkDeviceStatus, FlagsAsStringNamesTheSetFlagsOrNone)
{
    IZelkFPDeviceStatus status;
    EXPECT_EQ(status.FlagsAsString(), QStringLiteral("none"));
    EXPECT_EQ(status.Fields().size(), 17);
    // Flag names match whatever their case, so isoffline sets IsOffline. An unknown name is passed
    // over and the flags beside it still take effect.
    status.Assign({ { QStringLiteral("isoffline"), true }, { QStringLiteral("SendingEDocument"), true },
        { QStringLiteral("Unknown"), true } });
    EXPECT_TRUE(status.IsOffline());
    EXPECT_EQ(status.FlagsAsString(), QStringLiteral("IsOffline, SendingEDocument"));
    // The line breaks on both sides show that an unset flag has a line of its own here, though
    // FlagsAsString leaves it out.
    EXPECT_TRUE(status.AsString().contains(QStringLiteral("\r\nNonFiscalPrintoutIsOpen: False\r\n")));
    EXPECT_TRUE(status.AsString().startsWith(QStringLiteral("IsOffline: True\r\n")));
}
