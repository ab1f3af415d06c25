/*
 * Checks the fiscalization commands, the reading of the stored NIP, the NIP check digit and the
 * search for control characters. The protocol index picks the command's form and so the fields it
 * carries; FieldWithControlCharacter must follow the same choice, or it would refuse text that is
 * not sent or miss text that is. Carriage returns close the fields of the long form, which is why
 * a stray one in a value would shift all that follow.
 */
#include "Protocol.Commands.Fiscalization.h"
#include "TestValues.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands::Fiscalization;

namespace {

TFiscalizationParams Sample(int protocol)
{
    TFiscalizationParams params;
    params.ProtocolIdx = protocol;
    params.ModeIdx = 1;
    // This NIP fails IsValidNIP (remainder 10), yet the commands below carry it: the builder does
    // not check it.
    params.NIP1 = QStringLiteral("123-456-78-90");
    params.NIP2 = QStringLiteral("987-654-32-10");
    params.DeviceCategoryIdx = 7;
    params.TaxOfficeCode = QStringLiteral("0202");
    params.TaxOfficeText = U("Urząd Skarbowy w Bolesławcu");
    // Escape marks and line feeds are legal in this field and go out unchanged.
    params.ServicePointText = U("\x1b+\x1b|SERWIS\nul. Długa 1");
    params.ServicemanName = QStringLiteral("Jan");
    params.ServicemanSurname = U("Przykładowy");
    params.ServicemanIdentifierNumber = QStringLiteral("KMZ/975");
    params.FileNumber = QStringLiteral("EW-1");
    params.ServicePointTaxPayerID = QStringLiteral("123-456-78-90");
    return params;
}

TEST(FiscalizationCommands, CommandPerProtocol)
{
    // Every case changes its own fresh sample, so no change leaks into another row.
    auto with = [](int protocol, auto change) {
        TFiscalizationParams params = Sample(protocol);
        change(params);
        return params;
    };
    // The fields shared by protocols 2 and 3. Literals break after an escape when the next letter
    // is a hex digit, as in "\xB9" before "d".
    const QByteArray fields = "123-456-78-90\r0202\rUrz\xB9"
                              "d Skarbowy w Boles\xB3"
                              "awcu\r"
                              "\x1b+\x1b|SERWIS\nul. D\xB3uga 1\rJan Przyk\xB3"
                              "adowy\rKMZ/975\r";
    const struct
    {
        const char* Name;
        TFiscalizationParams Params;
        // The long form starts with mode, category, use type, ownership and numbering. Protocol 2
        // leaves the file number empty but keeps its carriage return, so the taxpayer ID holds its
        // place; protocol 3 fills it in. An unknown protocol gives an empty command.
        QByteArray Command;
    } cases[] = {
        { "Polish", with(0, [](auto& p) { p.NIP1 = QStringLiteral("  123-456-78-90 \t"); }), "1$n123-456-78-90/" },
        { "training", with(0, [](auto& p) { p.ModeIdx = 0; }), "0$n123-456-78-90/" },
        { "Macedonian", with(1, [](auto& p) { p.NIP2 = QStringLiteral(" 99 "); }), "1$n123-456-78-90/99/" },
        // Category 7 is "10" on a first fiscalization, "7" after a memory change.
        { "first", Sample(2), "1;10;0;0;0@f" + fields + "\r123-456-78-90\r" },
        { "after memory change", Sample(3), "1;7;0;0;0@f" + fields + "EW-1\r123-456-78-90\r" },
        { "indexes as chosen",
            with(2,
                [](auto& p) {
                    // The builder passes a missing choice on as -1 instead of refusing it.
                    p.DeviceCategoryIdx = -1;
                    p.UseTypeIdx = 4;
                    p.OwnershipTypeIdx = 3;
                    p.NumberingTypeIdx = 1;
                    p.ModeIdx = 0;
                }),
            "0;-1;4;3;1@f" + fields + "\r123-456-78-90\r" },
        // Only the NIP is trimmed; an empty surname still leaves the blank.
        { "untrimmed",
            with(3,
                [](auto& p) {
                    p.NIP1 = QStringLiteral(" 1 ");
                    p.TaxOfficeCode = QStringLiteral(" 0202");
                    p.TaxOfficeText.clear();
                    p.ServicePointText.clear();
                    p.ServicemanSurname.clear();
                    p.FileNumber = QStringLiteral(" X ");
                    p.DeviceCategoryIdx = 2;
                }),
            "1;2;0;0;0@f1\r 0202\r\r\rJan \rKMZ/975\r X \r123-456-78-90\r" },
        // The patch: the first "Ł" in UTF-8, the second in the code page.
        { "patch",
            with(2,
                [](auto& p) {
                    p.ServicemanIdentifierNumber = U("AŁB-Ł");
                    p.ApplyIdentifierPatch = true;
                    p.TaxOfficeText.clear();
                    p.ServicePointText.clear();
                }),
            "1;10;0;0;0@f123-456-78-90\r0202\r\r\rJan Przyk\xB3"
            "adowy\rA\xC5\x81"
            "B-\xA3\r\r123-456-78-90\r" },
        { "no patch",
            with(2,
                [](auto& p) {
                    p.ServicemanIdentifierNumber = U("AŁB-Ł");
                    p.TaxOfficeText.clear();
                    p.ServicePointText.clear();
                }),
            "1;10;0;0;0@f123-456-78-90\r0202\r\r\rJan Przyk\xB3"
            "adowy\rA\xA3"
            "B-\xA3\r\r123-456-78-90\r" },
        { "unknown", Sample(4), "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildFiscalizationCommand(c.Params, Windows1250), c.Command) << c.Name;

    TFiscalizationParams patched = Sample(2);
    patched.ServicemanIdentifierNumber = U("ŁŁ");
    patched.ApplyIdentifierPatch = true;
    // Mazovia writes "Ł" as 9C, so the second letter follows the code page given while the first
    // stays C5 81. The carriage returns on both sides prove that the field holds nothing else.
    EXPECT_TRUE(BuildFiscalizationCommand(patched, Mazovia).contains("\r\xC5\x81\x9C\r"));
}

TEST(FiscalizationCommands, StoredNIPIsTheFifthFieldAfterTheMarker)
{
    const struct
    {
        QByteArray Answer;
        // QString() compares equal to an empty string, so these rows do not tell a null result
        // from an empty one.
        QString NIP;
    } cases[] = {
        { "1$Ia\rb\rc\rd\r123-456-78-90\rf\r", QStringLiteral("123-456-78-90") },
        { "xx1$I\r\r\r\r5260250274", QStringLiteral("5260250274") },
        { "1$Ia\rb\rc\rd\r", QString() },
        { "1$Ia\rb\r", QString() },
        { "1$ia\rb\rc\rd\re\r", QString() },
        { "", QString() },
    };
    // Empty fields count: four carriage returns straight after "1$I" still lead to the fifth
    // field, which may end with the answer. The marker's capital letter matters, since "1$i" is
    // the request.
    for (const auto& c : cases)
        EXPECT_EQ(ParseNIPAnswer(c.Answer, Windows1250), c.NIP) << c.Answer.constData();
    EXPECT_EQ(BuildReadNIPRequest(), "1$i");
}

TEST(FiscalizationCommands, NIPCheckDigit)
{
    const struct
    {
        const char* Text;
        // The first nine digits are weighted 6, 5, 7, 2, 3, 4, 5, 6, 7 and the sum modulo 11 must
        // equal the tenth. For 5260250274 the sum is 169, remainder 4, which matches. Dashes are
        // skipped, but a letter O is not taken for a zero.
        bool Valid;
    } cases[] = {
        { "123-456-78-90", false }, // remainder 10: never valid
        { "526-025-02-74", true },
        { "5260250274", true },
        { "5260250275", false },
        { "526025027", false },
        { "52602502744", false },
        { "526O250274", false },
        { "", false },
        { "1234563218", true }, // remainder 8
        { "0000000000", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidNIP(QString::fromLatin1(c.Text)), c.Valid) << c.Text;
}

TEST(FiscalizationCommands, ControlCharactersAreFoundInEveryFieldTheCommandCarries)
{
    EXPECT_FALSE(HoldsControlCharacter(QStringLiteral("abc"), false));
    EXPECT_TRUE(HoldsControlCharacter(QStringLiteral("a\rb"), false));
    EXPECT_TRUE(HoldsControlCharacter(QStringLiteral("a\x7f"), false));
    EXPECT_TRUE(HoldsControlCharacter(QStringLiteral("\x1b+a"), false));
    // With true, line feeds pass, and so do escape marks at the start of a line, one after another
    // if need be. An escape after other text, before an unlisted character or alone is still
    // refused, as is a carriage return.
    EXPECT_FALSE(HoldsControlCharacter(QStringLiteral("\x1b+\x1b|a\n\x1b>b\n\nc"), true));
    EXPECT_TRUE(HoldsControlCharacter(QStringLiteral("a\x1b+"), true));
    EXPECT_TRUE(HoldsControlCharacter(QStringLiteral("\x1b\\"), true));
    EXPECT_TRUE(HoldsControlCharacter(QStringLiteral("a\r\nb"), true));
    EXPECT_TRUE(HoldsControlCharacter(QStringLiteral("\x1b"), true));

    const struct
    {
        QString TFiscalizationParams::*Field;
        QString Value;
        int Protocol;
        // NIP1 is searched after trimming, as it is sent: control characters at its ends do no
        // harm, one in the middle does. NIP2 counts for protocol 1 only.
        TFiscalizationField Found;
    } cases[] = {
        { &TFiscalizationParams::NIP1, QStringLiteral(" 1\r2 "), 2, TFiscalizationField::NIP1 },
        { &TFiscalizationParams::NIP1, QStringLiteral("\r12\n"), 2, TFiscalizationField::None },
        { &TFiscalizationParams::TaxOfficeCode, QStringLiteral("02\r"), 3, TFiscalizationField::TaxOfficeCode },
        { &TFiscalizationParams::TaxOfficeText, QStringLiteral("a\rb"), 2, TFiscalizationField::TaxOfficeText },
        { &TFiscalizationParams::ServicePointText, QStringLiteral("a\tb"), 2, TFiscalizationField::ServicePointText },
        { &TFiscalizationParams::ServicemanName, QStringLiteral("J\x01"), 2, TFiscalizationField::ServicemanName },
        { &TFiscalizationParams::ServicemanSurname, QStringLiteral("\x1b"), 2, TFiscalizationField::ServicemanSurname },
        { &TFiscalizationParams::ServicemanIdentifierNumber, QStringLiteral("K\n"), 2,
            TFiscalizationField::ServicemanIdentifierNumber },
        { &TFiscalizationParams::FileNumber, QStringLiteral("E\r"), 3, TFiscalizationField::FileNumber },
        { &TFiscalizationParams::FileNumber, QStringLiteral("E\r"), 2, TFiscalizationField::None }, // not sent
        { &TFiscalizationParams::ServicePointTaxPayerID, QStringLiteral("1\r"), 3,
            TFiscalizationField::ServicePointTaxPayerID },
        { &TFiscalizationParams::NIP2, QStringLiteral("9\r9"), 1, TFiscalizationField::NIP2 },
        { &TFiscalizationParams::NIP2, QStringLiteral("9\r9"), 0, TFiscalizationField::None },
        { &TFiscalizationParams::ServicemanName, QStringLiteral("\r"), 0, TFiscalizationField::None },
    };
    // The sample's service point text holds escapes and a line feed, so this also shows that the
    // field is searched with its marks allowed.
    EXPECT_EQ(FieldWithControlCharacter(Sample(2)), TFiscalizationField::None);
    for (const auto& c : cases) {
        TFiscalizationParams params = Sample(c.Protocol);
        // The member access binds first, so this reads c.Field and then applies that member
        // pointer to params.
        params.*c.Field = c.Value;
        EXPECT_EQ(FieldWithControlCharacter(params), c.Found) << c.Protocol << " " << c.Value.toStdString();
    }
}

} // namespace
