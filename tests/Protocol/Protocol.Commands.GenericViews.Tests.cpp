// The builders and parsers behind the table-driven views.
#include "Protocol.Commands.Choice.h"
#include "Protocol.Commands.ComboEdit.h"
#include "Protocol.Commands.ComboMemo.h"
#include "Protocol.Commands.DualChoice.h"
#include "Protocol.Commands.DualValue.h"
#include "Protocol.Commands.EditCheck.h"
#include "Protocol.Commands.Memo.h"
#include "Protocol.Commands.PagedReads.h"
#include "Protocol.Commands.SimpleCommands.h"

#include <gtest/gtest.h>

using namespace Protocol::Commands;

TEST(SimpleCommandTable, TheBeepIsTheRawBelByte)
{
    TSimpleCommandSpec spec;
    // The same spec goes through all three lookups of this test, so what one call leaves in it is
    // what the next one starts from.
    ASSERT_TRUE(SimpleCommands::TryGetSimpleCommandSpec(43, spec));
    EXPECT_EQ(spec.Command, QByteArray("\x07"));
    EXPECT_TRUE(spec.Raw);
    ASSERT_TRUE(SimpleCommands::TryGetSimpleCommandSpec(188, spec));
    EXPECT_EQ(spec.Command, "@RUN252/");
    EXPECT_FALSE(spec.Raw);
    // The spec still holds the command of id 188 here, so an empty Command afterwards proves that
    // a failed lookup clears its output instead of leaving the previous command to be sent.
    EXPECT_FALSE(SimpleCommands::TryGetSimpleCommandSpec(42, spec));
    EXPECT_TRUE(spec.Command.isEmpty());
    TSingleEditSpec memo;
    // Id 26 has a combo-memo spec and 42 an edit-check spec, as the tests below show; neither may
    // be found as a plain memo too.
    for (int id : { 0, 26, 42, 68 })
        EXPECT_FALSE(Memo::TryGetMemoSpec(id, memo));
}

TEST(EditCheckCommand, TheOptionGoesBetweenValueAndSuffix)
{
    TEditCheckSpec spec;
    ASSERT_TRUE(EditCheck::TryGetEditCheckSpec(42, spec));
    EXPECT_EQ(spec.DefaultText, "7");
    // The option brings its own separator: checked gives 7, then ;1, then #l, and unchecked drops
    // the ;1 as a whole. An empty value leaves just the suffix.
    EXPECT_EQ(EditCheck::BuildEditCheckCommand(spec, QStringLiteral("7"), true, 1), "7;1#l");
    EXPECT_EQ(EditCheck::BuildEditCheckCommand(spec, QStringLiteral("7"), false, 1), "7#l");
    EXPECT_EQ(EditCheck::BuildEditCheckCommand(spec, QString(), false, 1), "#l");
}

TEST(ChoiceCommands, BuildersFollowTheirTables)
{
    TComboCommandSpec combo;
    ASSERT_TRUE(Choice::TryGetComboCommandSpec(38, combo));
    // The index picks a ready command from the spec. This one has two, so 2 and -1 lie outside and
    // give an empty command rather than a neighbouring one.
    EXPECT_EQ(Choice::ComboCommandAt(combo, 0), "1@d");
    EXPECT_EQ(Choice::ComboCommandAt(combo, 1), "#j");
    EXPECT_TRUE(Choice::ComboCommandAt(combo, 2).isEmpty());
    EXPECT_TRUE(Choice::ComboCommandAt(combo, -1).isEmpty());

    TDualEditSpec dual;
    ASSERT_TRUE(DualValue::TryGetDualEditSpec(39, dual));
    // The second value is trimmed and its decimal comma becomes a point, so " 4,35 " goes out as
    // 4.35. The first value ends with CR and the second with a slash, whereas id 168 ends both
    // with CR.
    EXPECT_EQ(
        DualValue::BuildDualEditCommand(dual, QStringLiteral("EUR"), QStringLiteral(" 4,35 "), 1), "&cEUR\r4.35/");
    // Polish letters reach the printer in its code page (Windows-1250 here).
    ASSERT_TRUE(DualValue::TryGetDualEditSpec(168, dual));
    EXPECT_EQ(DualValue::BuildDualEditCommand(dual, QStringLiteral("Łucja"), QStringLiteral("x"), 1),
        QByteArray("2#p\xA3ucja\rx\r"));

    // The index chooses the code, and the code decides whether the text is sent: id 187 adds
    // "plik" for index 1 but ignores it for 0 and 2. Index -1, and id 26, which belongs to the
    // combo memo, give an empty command.
    const struct
    {
        int Id;
        int Index;
        const char* Text;
        const char* Expected;
    } comboEdit[] = {
        { 114, 0, "123", "100;1$z123\r" },
        { 114, 3, "123", "101$z123\r" },
        { 187, 0, "plik", "@SPRN0/" },
        { 187, 1, "plik", "@SPRN1/plik\r" },
        { 187, 2, "plik", "@SPRN2/" },
        { 209, 0, "abc", "0!qrabc\r" },
        { 209, -1, "abc", "" },
        { 26, 0, "abc", "" },
    };
    for (const auto& c : comboEdit)
        EXPECT_EQ(ComboEdit::BuildComboEditCommand(c.Id, c.Index, QString::fromUtf8(c.Text), 1), QByteArray(c.Expected))
            << c.Id << " " << c.Index;

    TDualChoiceSpec choice;
    ASSERT_TRUE(DualChoice::TryGetDualChoiceSpec(201, choice));
    // For id 201 both indexes go out less one, so 3 and 1 become 2 and 0, and the first entry of
    // each list becomes -1. Id 56 sends its indexes unchanged.
    EXPECT_EQ(DualChoice::BuildDualChoiceCommand(choice, 0, 0), "!p-1/-1/");
    EXPECT_EQ(DualChoice::BuildDualChoiceCommand(choice, 3, 1), "!p2/0/");
    ASSERT_TRUE(DualChoice::TryGetDualChoiceSpec(56, choice));
    EXPECT_EQ(DualChoice::BuildDualChoiceCommand(choice, 1, 3), "1;3#y");
}

TEST(ComboMemoCommand, EachDisplayItemHasItsCodeMarkerAndData)
{
    TComboMemoSpec spec;
    ASSERT_TRUE(ComboMemo::TryGetComboMemoSpec(26, spec));
    ASSERT_EQ(spec.Items.size(), 17);
    // UsesMemo marks the items whose text is sent, here 5 to 15. That is why items 0, 1 and 16
    // below drop their "x".
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(spec.UsesMemo[i], i >= 5 && i <= 15) << i;
    // The literals with Ala are split after \xFF because a hex escape swallows all hex digits that
    // follow, and A is one. Item 15 turns each line end into a single CR, keeps inner blank lines
    // and leading spaces, and drops blank lines at the end, so a text of blanks leaves just 0!d.
    const struct
    {
        int Index;
        const char* Text;
        QByteArray Data;
        bool WithCheck;
    } cases[] = {
        { 0, "x", QByteArray("2$d\xFF"), false },
        { 1, "x", "3$d", false },
        { 5, "Ala\r\n",
            QByteArray("2$d\xFF"
                       "Ala\r\n"),
            false },
        { 6, "Ala",
            QByteArray("5$d\xFF"
                       "Ala"),
            false },
        { 7, "ABC\r\n", "101$dABC\r\n", false },
        { 14, "H", "108$dH", false },
        { 15, "A\r\n\r\nB\r\n\r\n\r\n", "0!dA\r\rB\r", true },
        { 15, " \r\n  \n", "0!d", true },
        { 15, "  A  \rB", "0!d  A  \rB\r", true },
        { 16, "x", "1!d", true },
        { 17, "x", "", false },
        { -1, "x", "", false },
    };
    for (const auto& c : cases) {
        const TComboMemoCommand command = ComboMemo::BuildComboMemoCommand(26, c.Index, QString::fromUtf8(c.Text), 1);
        // For the indexes 17 and -1 the data must be empty and the check flag false, so a bad
        // index asks for nothing.
        EXPECT_EQ(command.Data, c.Data) << c.Index;
        EXPECT_EQ(command.RequestHasCRC, c.WithCheck) << c.Index;
    }
    EXPECT_TRUE(ComboMemo::BuildComboMemoCommand(19, 0, QString(), 1).Data.isEmpty());
}

TEST(PagedReadParsers, AnAnswerWithoutItsMarkerEndsTheRead)
{
    const QStringList end { QStringLiteral("--- KONIEC ODCZYTU ---") };
    // The braced list deduces a single element type, so the three parsers must keep the same
    // signature.
    for (const auto parse :
        { &PagedReads::ParseCashierRecord, &PagedReads::ParseGoodsRecord, &PagedReads::ParseNetworkInterfaceRecord }) {
        const TPagedReadResult result = parse(QStringLiteral("bez znacznika"));
        EXPECT_TRUE(result.IsEnd);
        EXPECT_EQ(result.Lines, end);
    }
    // A record with its marker but an empty name also ends the read. With a name, the fields after
    // CR are the number and the status, and status 0 is shown as "Niedostępny".
    TPagedReadResult cashier = PagedReads::ParseCashierRecord(QStringLiteral("#P\r3/1/"));
    EXPECT_TRUE(cashier.IsEnd);
    cashier = PagedReads::ParseCashierRecord(QStringLiteral("#PAnna\r3/0/"));
    EXPECT_FALSE(cashier.IsEnd);
    EXPECT_EQ(cashier.Lines, QStringList { QStringLiteral("Numer: 3, Nazwa: \"Anna\", Status: Niedostępny") });
    EXPECT_TRUE(PagedReads::ParseGoodsRecord(QStringLiteral("2$dbX\rA/")).IsEnd);

    // The first request and the following ones differ in their leading digit, and the check flags
    // of request and response are independent. MaxRecords differs by table: 256 for id 178, but
    // 100000 for 173.
    TPagedReadSpec spec;
    ASSERT_TRUE(PagedReads::TryGetPagedReadCommand(178, spec));
    EXPECT_EQ(spec.StartRequest, "0?if");
    EXPECT_EQ(spec.ContinueRequest, "1?if");
    EXPECT_TRUE(spec.RequestHasCRC);
    EXPECT_FALSE(spec.ResponseHasCRC);
    EXPECT_EQ(spec.MaxRecords, 256);
    ASSERT_TRUE(PagedReads::TryGetPagedReadCommand(173, spec));
    EXPECT_EQ(spec.MaxRecords, 100000);
    EXPECT_FALSE(PagedReads::TryGetPagedReadCommand(23, spec));
}
