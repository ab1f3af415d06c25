/*
 * Tests the decoding of the device's status: two single-byte answers, and the extended answer of
 * numbers and hex flags separated by semicolons. The byte decoders refuse values whose fixed upper
 * bits are wrong. The parsed extended status feeds BusyText, which names the reasons for being
 * busy, while DescribeExtendedStatus takes the raw answer and lists it line by line.
 */
#include "Protocol.Commands.ExtendedStatus.h"
#include "Protocol.Status.h"

#include <gtest/gtest.h>

using namespace Protocol::Status;

TEST(StatusBytes, EnqAndDle)
{
    TEnqStatus enq;
    ASSERT_TRUE(TEnqStatus::TryDecode(0x6E, enq));
    EXPECT_TRUE(enq.PrinterIsFiscal);
    EXPECT_TRUE(enq.LastCommandOK);
    EXPECT_TRUE(enq.ReceiptIsOpen);
    EXPECT_FALSE(enq.LastReceiptOK);
    // 0x6E and 0x6C differ only in the bit of value 2, which is the open receipt.
    ASSERT_TRUE(TEnqStatus::TryDecode(0x6C, enq));
    EXPECT_FALSE(enq.ReceiptIsOpen);
    ASSERT_TRUE(TEnqStatus::TryDecode(0x61, enq));
    EXPECT_FALSE(enq.LastCommandOK);
    EXPECT_TRUE(enq.LastReceiptOK);
    // None of these has 6 as its upper hex digit, unlike the accepted bytes.
    for (const quint8 invalid : { 0x5C, 0x7C, 0x00, 0xEE })
        EXPECT_FALSE(TEnqStatus::TryDecode(invalid, enq)) << int(invalid);

    TDleStatus dle;
    ASSERT_TRUE(TDleStatus::TryDecode(0x74, dle));
    EXPECT_TRUE(dle.OnLine);
    EXPECT_FALSE(dle.OutOfPaper);
    EXPECT_FALSE(dle.DeviceError);
    ASSERT_TRUE(TDleStatus::TryDecode(0x73, dle));
    EXPECT_FALSE(dle.OnLine);
    EXPECT_TRUE(dle.OutOfPaper);
    EXPECT_TRUE(dle.DeviceError);
    // All three lie outside 0x70 to 0x77, so the low three bits are the only ones free to vary.
    for (const quint8 invalid : { 0x78, 0x6F, 0xF4 })
        EXPECT_FALSE(TDleStatus::TryDecode(invalid, dle)) << int(invalid);
}

TEST(ExtendedStatus, ParseAndBusyText)
{
    TExtendedStatus status;
    // Three fields are enough and the flags then read as zero; two fields, or another marker than
    // "@s", are refused.
    ASSERT_TRUE(TryParseExtendedStatus("@s0;15;7", status));
    EXPECT_EQ(status.ErrorCode, 0);
    EXPECT_EQ(status.LastPrintoutNumber, 15);
    EXPECT_EQ(status.LastReceiptNumber, 7);
    EXPECT_EQ(status.Flags, 0u);
    EXPECT_FALSE(TryParseExtendedStatus("@s0;15", status));
    EXPECT_FALSE(TryParseExtendedStatus("#s0;15;7;80", status));

    // Bytes before the marker, blanks round a field and a closing semicolon are tolerated, and the
    // "a" counts as 0. The busy flag set here names no reason, so the text is empty.
    ASSERT_TRUE(TryParseExtendedStatus("xx@s 12 ;a;3; 80 ;", status));
    EXPECT_EQ(status.ErrorCode, 12);
    EXPECT_EQ(status.LastPrintoutNumber, 0);
    EXPECT_EQ(status.Flags & BusyFlag, BusyFlag);
    EXPECT_EQ(BusyText(status), QString());

    // Sixteen hex digits fill all 64 bits. The next answer, with unreadable flags, is still
    // accepted and must reset them to zero.
    ASSERT_TRUE(TryParseExtendedStatus("@s0;0;0;FFFFFFFFFFFFFFFF", status));
    EXPECT_EQ(status.Flags, ~quint64(0));
    ASSERT_TRUE(TryParseExtendedStatus("@s0;0;0;xyz", status));
    EXPECT_EQ(status.Flags, 0u);

    // Hex 40041 has three bits set, 0x40000, 0x40 and 1, and gives three reasons joined by commas.
    ASSERT_TRUE(TryParseExtendedStatus("@s0;0;0;40041", status));
    EXPECT_EQ(BusyText(status),
        QString::fromUtf8("Wykonywanie raportu dobowego, Otwarta pokrywa drukarki, Drukarka w trybie blokady"));
    ASSERT_TRUE(TryParseExtendedStatus("@s0;0;0;C00A0036", status)); // bits 31,30,19,17,5,4,2,1
    EXPECT_EQ(BusyText(status),
        QString::fromUtf8("Generowanie raportu okresowego, Trwa weryfikacja kopii elektronicznej, W trakcie wydruku, "
                          "Wysyłanie e-dokumentu, Drukarka oczekuje na działanie użytkownika, Brak papieru, "
                          "Kończący się papier, Błąd mechanizmu drukującego"));
}

TEST(ExtendedStatus, Description)
{
    using Protocol::Commands::ExtendedStatus::DescribeExtendedStatus;
    // An answer that cannot be parsed gives one line saying that the device did not reply.
    EXPECT_EQ(DescribeExtendedStatus("#E1"), QStringList { QString::fromUtf8("Brak odpowiedzi z urządzenia.") });

    const QStringList lines = DescribeExtendedStatus("@s3;100;42;80008001;");
    ASSERT_EQ(lines.size(), 21);
    EXPECT_EQ(lines[0], QString::fromUtf8("Kod ostatniego błędu: 3"));
    EXPECT_EQ(lines[1], QString::fromUtf8("Numer ostatniego wydruku: 100"));
    EXPECT_EQ(lines[2], QString::fromUtf8("Numer ostatniego paragonu: 42"));
    EXPECT_EQ(lines[3], QString::fromUtf8("Brak możliwości przetwarzania rozkazów: NIE"));
    EXPECT_EQ(lines[10], QString::fromUtf8("Ostatni rozkaz spowodował błąd: TAK"));
    EXPECT_EQ(lines[15], QString::fromUtf8("Drukowanie: TAK"));
    EXPECT_EQ(lines[17], QString::fromUtf8("Otwarta pokrywa drukarki: TAK"));
    EXPECT_EQ(lines[20], QString::fromUtf8("Pokazywanie podsumowania po paragonie: NIE"));
}
