// The last-receipt requests and decoders, and the whole read against the
// scripted printer: lists ending at different indices, a printer that never
// ends a list, and failures of the EFT and cashback reads.
#include "Protocol.Commands.LastReceipt.h"

#include "Communication.h"
#include "Device.Session.h"
#include "SessionFixture.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using namespace Protocol::Commands::LastReceipt;

// Checks the last-receipt code from single strings up to a full read. Requests are built from a
// kind, versions and an index; an answer is parsed into a record with at most one piece set, or
// decoded into display lines, and its leading code decides which piece it is. The read tests
// script a printer by code and index and compare the requests sent with the lines returned. A read
// takes the summary first, then items, deposits and payment forms, each list until a short answer
// or the last index, and finally the EFT and cashback data unless they are skipped.
TEST(LastReceiptRequests, ByKindAndVersion)
{
    // Each request is a code, a semicolon, the index and "?l". A summary takes its code from
    // SummaryVersion and an item from LineVersion; a version outside the known ones falls back to
    // the base code, 0 for a summary and 1 for an item. Summary requests ignore the index, so
    // index 5 still gives "0;0?l".
    const struct
    {
        TLastReceiptKind Kind;
        int SummaryVersion;
        int LineVersion;
        int Index;
        const char* Request;
    } cases[] = {
        { lrkSummary, 0, 2, 5, "0;0?l" },
        { lrkSummary, 1, 0, 0, "4;0?l" },
        { lrkSummary, 2, 0, 0, "6;0?l" },
        { lrkSummary, 3, 0, 0, "10;0?l" },
        { lrkSummary, 4, 0, 0, "11;0?l" },
        { lrkSummary, 7, 0, 0, "0;0?l" },
        { lrkSummary, -1, 0, 0, "0;0?l" },
        { lrkItem, 4, 0, 0, "1;0?l" },
        { lrkItem, 0, 1, 12, "5;12?l" },
        { lrkItem, 0, 2, 10000, "9;10000?l" },
        { lrkItem, 0, 3, 7, "1;7?l" },
        { lrkDeposit, 3, 2, 4, "2;4?l" },
        { lrkPaymentForm, 0, 0, 1, "3;1?l" },
        { lrkEFTData, 0, 0, 0, "7;0?l" },
        { lrkCashback, 0, 0, 0, "8;0?l" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildRequest(c.Kind, c.SummaryVersion, c.LineVersion, c.Index), QByteArray(c.Request)) << c.Request;
}

TEST(LastReceiptTables, RowsAsListed)
{
    EXPECT_EQ(SummaryFields.size(), 49u);
    EXPECT_STREQ(SummaryFields[0].Label, "Stan paragonu");
    EXPECT_EQ(SummaryFields[3].Delimiter, '\r');
    // Row 12 is the fee, which belongs to the answer from version 3 on. It is the one field that
    // takes the line count from 45 to 46 in the decoder test.
    EXPECT_EQ(SummaryFields[12].FromVersion, 3);
    EXPECT_EQ(U(SummaryFields[48].Label), U("Łączna wysokość podatku należnego"));
    EXPECT_EQ(PaymentForms.size(), 11u);
    // The rows run from form 0 to form 10, so here the row index equals the number in the text.
    EXPECT_EQ(U(PaymentForms[9].Text), U("9 - Płatność mobilna"));
    EXPECT_EQ(ItemKinds.size(), 15u);
    EXPECT_STREQ(ItemKinds[0].Value, "-7");
}

TEST(LastReceiptValues, ListedValuesAndTheRestAsReceived)
{
    EXPECT_EQ(ReceiptStateText("2"), U("2 - zamknięty"));
    EXPECT_EQ(ReceiptStateText("9"), QStringLiteral("9"));
    EXPECT_EQ(ReceiptTypeText("5"), QStringLiteral("5 - faktura apteczna"));
    EXPECT_EQ(DiscountKindText("x"), QStringLiteral("x"));
    EXPECT_EQ(PaymentFormText("10"), QStringLiteral("10 - Voucher"));
    // Item kinds compare the exact texts.
    EXPECT_EQ(ItemKindText("-7"), QStringLiteral("STORNO rozliczenia zaliczki"));
    EXPECT_EQ(ItemKindText("7"), QStringLiteral("rabat do podsumy"));
    // Comparing texts rather than numbers means "07" and "+1" match no row and come back
    // unchanged, although they would parse as 7 and 1.
    EXPECT_EQ(ItemKindText("07"), QStringLiteral("07"));
    EXPECT_EQ(ItemKindText("+1"), QStringLiteral("+1"));
    EXPECT_EQ(ItemKindText(""), QString());
}

// Every field of the fullest summary, in answer order.
const char* const FullSummary = "0?l2/0/15/2024-05-17 10:00\r120/SYS1\rK1\rJan\r2/0/1/10.00/0.50/1/5/Promo\r9.50/0/"
                                "0.00/0.00/9.50/9.50/0/0/0/0/0/0/0/0/0/0/0/\r\r\r\r\r\r\r\r\r1.0/0.50/0/"
                                "1234567890\r9876543210\rABC\r1.78/";

TEST(LastReceiptDecoder, SummaryLinesPerVersion)
{
    // The version decides how many of the 49 fields are shown, and the unknown version 9 is
    // treated as version 0. The text is laid out for version 4, so exact values are checked at
    // that version and the others are checked by count.
    const struct
    {
        int Version;
        int Lines;
    } cases[] = { { 0, 40 }, { 1, 44 }, { 2, 45 }, { 3, 46 }, { 4, 49 }, { 9, 40 } };
    for (const auto& c : cases) {
        const TLastReceiptResult result = DecodeAnswer(QString::fromLatin1(FullSummary), c.Version, 0);
        EXPECT_FALSE(result.IsEnd);
        EXPECT_EQ(result.Lines.size(), c.Lines) << c.Version;
    }
    const QStringList lines = DecodeAnswer(QString::fromLatin1(FullSummary), 4, 0).Lines;
    EXPECT_EQ(lines.first(), U("Stan paragonu: 2 - zamknięty"));
    EXPECT_EQ(lines[1], QStringLiteral("Typ paragonu: 0 - normalny"));
    EXPECT_EQ(lines[3], QStringLiteral("Data i czas paragonu: 2024-05-17 10:00"));
    EXPECT_EQ(lines[12], U("Opłata: 0.50"));
    EXPECT_EQ(lines[13], QStringLiteral("Typ rabatu: 1 - rabat procentowy"));
    EXPECT_EQ(lines[45], QStringLiteral("NIP nabywcy: 1234567890"));
    EXPECT_EQ(lines.last(), U("Łączna wysokość podatku należnego: 1.78"));
    // Every code of a summary version decodes a summary.
    for (const char* code : { "4", "6", "10", "11" })
        EXPECT_EQ(
            DecodeAnswer(QString::fromLatin1(code) + "?l9/", 0, 0).Lines.first(), QStringLiteral("Stan paragonu: 9"));
}

TEST(LastReceiptDecoder, PiecesOfEachKind)
{
    // Codes 1, 5 and 9 are items, 2 a deposit, 3 a payment form, 7 the EFT data and 8 the
    // cashback. An ordinary item has 13 lines; a pharmacy item has 16, adding the fee, the
    // prescription and the detailed kind.
    const struct
    {
        const char* Answer;
        int LineVersion;
        int Lines;
        const char* First;
        const char* Last;
    } cases[] = {
        { "1?l3/Chleb\r590\r1\rA/5.00/5.00/0/0/0.00/\r0/5.00/", 0, 13, "--- Numer pozycji: 3 ---",
            "Wartość po sumarycznych rabatach: 5.00" },
        { "5?l4/Mleko\r591\r2\rB/3.00/6.00/3/7/0.50/Bon\r5/5.50/", 1, 13, "--- Numer pozycji: 4 ---",
            "Wartość po sumarycznych rabatach: 5.50" },
        // The field between the value after discounts and the detailed kind
        // is skipped.
        { "9?l5/Aspiryna\r592\r1\rA/5.00/5.00/0.30/RX1\r0/0/0.00/\r0/5.00/SKIP/-3/", 2, 16, "--- Numer pozycji: 5 ---",
            "Szczegółowy typ pozycji: STORNO pozycji aptecznej" },
        { "2?l1/KOD\r2\r0.50/1.00/", 0, 5, "--- Numer pozycji: 1 ---", "Wartość brutto: 1.00" },
        { "3?l0/1/20.00/Visa\r", 0, 4, "--- Numer pozycji: 0 ---", "Nazwa: Visa" },
        { "7?lE1\rT1\rA1\rTID\rTX\r", 0, 5, "Identyfikator transakcji e-Paragon: E1", "Identyfikator transakcji: TX" },
        { "8?l5.00\r", 0, 1, "Kwota cashback: 5.00", "Kwota cashback: 5.00" },
        // Missing fields read empty.
        { "8?l5", 0, 1, "Kwota cashback: 5", "Kwota cashback: 5" },
        { "3?l7", 0, 4, "--- Numer pozycji: 7 ---", "Nazwa: " },
    };
    for (const auto& c : cases) {
        const TLastReceiptResult result = DecodeAnswer(U(c.Answer), 0, c.LineVersion);
        EXPECT_FALSE(result.IsEnd) << c.Answer;
        // The count must hold before first() and last() are called, as both need a list that is
        // not empty.
        ASSERT_EQ(result.Lines.size(), c.Lines) << c.Answer;
        EXPECT_EQ(result.Lines.first(), U(c.First));
        EXPECT_EQ(result.Lines.last(), U(c.Last));
        EXPECT_FALSE(result.Lines.join('|').contains(QStringLiteral("SKIP")));
    }
    EXPECT_EQ(
        DecodeAnswer(QStringLiteral("3?l0/1/20.00/Visa\r"), 0, 0).Lines[1], U("Rodzaj formy płatności: 1 - Karta"));
}

// The records the lines are made of: the summary's values under the keys of
// its fields, the pieces' fields as received.
TEST(LastReceiptParser, SummaryKeysFollowTheVersion)
{
    // One answer text is parsed at two versions to show that the version, and not the text,
    // selects the keys.
    const TLastReceiptAnswer first = ParseAnswer(QString::fromLatin1(FullSummary), 0, 0);
    ASSERT_TRUE(first.Summary.has_value());
    EXPECT_FALSE(first.Item || first.Deposit || first.PaymentForm || first.EFTData || first.Cashback);
    EXPECT_EQ(first.Summary->Values.size(), 40);
    // A value as received, not as shown.
    EXPECT_EQ(first.Summary->Value("ReceiptState"), "2");
    EXPECT_EQ(first.Summary->Value("ReceiptTime"), "2024-05-17 10:00");
    // A field outside the version is absent from the record, which differs from a field that was
    // sent empty.
    EXPECT_FALSE(first.Summary->Find("Fee").has_value());
    EXPECT_FALSE(first.Summary->Find("BuyerTaxNumber").has_value());
    const TLastReceiptAnswer last = ParseAnswer(QString::fromLatin1(FullSummary), 4, 0);
    EXPECT_EQ(last.Summary->Values.size(), 49);
    EXPECT_EQ(last.Summary->Value("Fee"), "0.50");
    EXPECT_EQ(last.Summary->Value("DiscountKind"), "1");
    EXPECT_EQ(last.Summary->Value("BuyerTaxNumber"), "1234567890");
    EXPECT_EQ(last.Summary->Value("TotalTaxDue"), "1.78");
    // Every key names one field.
    QStringList keys;
    for (const TLastReceiptSummaryField& field : SummaryFields)
        keys << QString::fromLatin1(field.Key);
    // Two fields sharing a key would make a lookup by name ambiguous; after duplicates are
    // removed, the count must still be 49.
    keys.removeDuplicates();
    EXPECT_EQ(keys.size(), 49);
}

TEST(LastReceiptParser, PiecesKeepTheirFields)
{
    const TLastReceiptAnswer pharmacy
        = ParseAnswer(U("9?l5/Aspiryna\r592\r1op\rA/5.00/5.00/0.30/RX1\r2/0/0.00/\r0/5.00/SKIP/-3/"), 0, 2);
    ASSERT_TRUE(pharmacy.Item.has_value());
    // The reference is valid because pharmacy is a named object that lives until the end of the
    // test.
    const TLastReceiptItem& item = *pharmacy.Item;
    EXPECT_TRUE(item.Pharmacy);
    EXPECT_EQ(QStringList({ item.Position, item.Name, item.Code, item.Quantity, item.TaxRate, item.Price, item.Gross }),
        QStringList({ "5", "Aspiryna", "592", "1op", "A", "5.00", "5.00" }));
    EXPECT_EQ(item.Fee, "0.30");
    EXPECT_EQ(item.Prescription, "RX1");
    EXPECT_EQ(item.DiscountKind, "2");
    EXPECT_EQ(item.ValueAfterDiscounts, "5.00");
    EXPECT_EQ(item.ItemKind, "-3");
    EXPECT_FALSE(ParseAnswer(U("1?l3/Chleb\r590\r1\rA/5.00/5.00/0/0/0.00/\r0/5.00/"), 0, 0).Item->Pharmacy);

    // The piece is copied out because the parsed answer is a temporary that ends with this
    // statement; a reference into it would dangle. The payment form and EFT data below are taken
    // the same way.
    const TLastReceiptDeposit deposit = *ParseAnswer(QStringLiteral("2?l1/KOD\r2szt\r0.50/1.00/"), 0, 0).Deposit;
    EXPECT_EQ(QStringList({ deposit.Position, deposit.Code, deposit.Quantity, deposit.Price, deposit.Gross }),
        QStringList({ "1", "KOD", "2szt", "0.50", "1.00" }));
    const TLastReceiptPaymentForm payment = *ParseAnswer(QStringLiteral("3?l0/1/20.00/Visa\r"), 0, 0).PaymentForm;
    EXPECT_EQ(QStringList({ payment.Position, payment.Form, payment.Amount, payment.Name }),
        QStringList({ "0", "1", "20.00", "Visa" }));
    const TLastReceiptEFTData eft = *ParseAnswer(QStringLiteral("7?lE1\rT1\rA1\rTID\rTX\r"), 0, 0).EFTData;
    EXPECT_EQ(QStringList({ eft.EReceiptTransactionID, eft.CardToken, eft.Agent, eft.TerminalID, eft.TransactionID }),
        QStringList({ "E1", "T1", "A1", "TID", "TX" }));
    EXPECT_EQ(ParseAnswer(QStringLiteral("8?l5.00\r"), 0, 0).Cashback->Amount, "5.00");

    const TLastReceiptAnswer end = ParseAnswer(QStringLiteral("0?l"), 0, 0);
    EXPECT_TRUE(end.IsEnd);
    EXPECT_FALSE(end.Summary.has_value());
    // An unknown code is neither an end nor a piece: IsEnd stays false and no record is set, so a
    // caller has to check both.
    const TLastReceiptAnswer unknown = ParseAnswer(QStringLiteral("12?lxxxx"), 0, 0);
    EXPECT_FALSE(unknown.IsEnd);
    EXPECT_FALSE(unknown.Summary || unknown.Item || unknown.Deposit || unknown.PaymentForm || unknown.EFTData
        || unknown.Cashback);
}

TEST(LastReceiptDecoder, ShortAnswersEndAListAndUnknownCodesShowNothing)
{
    // Length is judged before content: three characters or fewer end a list, even "abc" without a
    // marker. Longer texts with an unknown code, no marker or the shape of a request, such as
    // "1;0?lxxxx", are not an end and give no lines.
    const struct
    {
        const char* Answer;
        bool IsEnd;
    } cases[] = {
        { "", true },
        { "0?l", true },
        { "abc", true },
        { "12?lxxxx", false },
        { "1;0?lxxxx", false },
        { "no marker at all", false },
        { "-1?l1/2/3/", false },
    };
    for (const auto& c : cases) {
        const TLastReceiptResult result = DecodeAnswer(QString::fromLatin1(c.Answer), 0, 0);
        EXPECT_EQ(result.IsEnd, c.IsEnd) << c.Answer;
        EXPECT_TRUE(result.Lines.isEmpty()) << c.Answer;
    }
    // Four characters are a piece, however empty its fields.
    EXPECT_EQ(DecodeAnswer(QStringLiteral("0?l/"), 0, 0).Lines.size(), 40);
}

// The printer answers each request by its code and index.
class LastReceiptReadTest : public SessionTest
{
protected:
    // Items, deposits and payment forms the receipt has; -1 never ends.
    void Script(int items, int deposits, int payments, std::function<TEmulatorReply(const QByteArray&)> other = {})
    {
        Printer.SetResponder([=](const TEmulatorRequest& request) {
            const QByteArray payload = request.Payload;
            // The summary is answered before the payload is split. Its three fields are enough for
            // the read, as missing ones read empty.
            if (payload == "0;0?l")
                return TEmulatorReply::Frame("0?l2/0/15/");
            // Dropping the trailing "?l" and splitting at the semicolon turns "1;12?l" into code 1
            // and index 12.
            const QList<QByteArray> parts = payload.chopped(2).split(';');
            const int index = parts.value(1).toInt();
            auto piece = [&](int count, const QByteArray& answer) {
                // The three characters "1?l" end the deposit and payment lists as well, because an
                // end is recognised by length and not by code. With two items, indices 0 and 1 get
                // pieces and index 2 gets the end.
                return TEmulatorReply::Frame(count < 0 || index < count ? answer : QByteArray("1?l"));
            };
            if (parts.first() == "1")
                return piece(items, "1?l" + QByteArray::number(index) + "/Chleb\r");
            if (parts.first() == "2")
                return piece(deposits, "2?l" + QByteArray::number(index) + "/KOD\r");
            if (parts.first() == "3")
                return piece(payments, "3?l" + QByteArray::number(index) + "/0/1.00/\r");
            // Codes 7 and 8 arrive here. Without a handler the printer stays silent, which the
            // read meets as a timeout.
            return other ? other(payload) : TEmulatorReply::Silence();
        });
    }

    QList<QByteArray> Payloads() const
    {
        QList<QByteArray> payloads;
        for (const TEmulatorRequest& request : Requests()) {
            // The check digits of the requests are verified here, so each test that compares
            // payloads also covers them.
            EXPECT_TRUE(request.HasValidCheck);
            payloads << request.Payload;
        }
        return payloads;
    }
};

TEST_F(LastReceiptReadTest, ListsEndAtTheirOwnIndicesAndEFTIsSkipped)
{
    Script(2, 0, 1);
    const TLastReceiptRead read = ReadLastReceipt(Session, 0, 0, true);
    // Each list costs one request more than it has entries, the last one fetching the end: two
    // items take three requests, no deposits one. Each list starts again at index 0, and with the
    // skip flag set neither code 7 nor code 8 is sent.
    EXPECT_EQ(Payloads(), QList<QByteArray>({ "0;0?l", "1;0?l", "1;1?l", "1;2?l", "2;0?l", "3;0?l", "3;1?l" }));
    EXPECT_EQ(read.Summary.first(), U("Stan paragonu: 2 - zamknięty"));
    EXPECT_EQ(read.Items.size(), 2 * 13);
    EXPECT_EQ(read.Items[13], QStringLiteral("--- Numer pozycji: 1 ---"));
    EXPECT_TRUE(read.Deposits.isEmpty());
    EXPECT_EQ(read.PaymentForms.size(), 4);
    EXPECT_EQ(read.EFT, QStringList({ U("(pominięto odczyt danych EFT)") }));
}

TEST_F(LastReceiptReadTest, APrinterThatNeverEndsStopsEachListAtTheLastIndex)
{
    EXPECT_EQ(MaxIndex, 10000);
    // Thirty thousand exchanges: a busy machine must not end them early.
    Session.Communication().SetTimeout(5000);
    Script(-1, -1, -1);
    const TLastReceiptRead read = ReadLastReceipt(Session, 0, 0, true);
    const QList<QByteArray> sent = Payloads();
    // The last index is included, which makes 10001 requests per list and 30004 with the summary.
    // Items fill places 1 to 10001, so the first deposit request is at 10002. The size is asserted
    // because the indexing below relies on it.
    ASSERT_EQ(sent.size(), 1 + 3 * 10001);
    EXPECT_EQ(sent[10001], "1;10000?l");
    EXPECT_EQ(sent[10002], "2;0?l");
    EXPECT_EQ(sent.last(), "3;10000?l");
    EXPECT_EQ(read.Items.size(), 10001 * 13);
}

TEST_F(LastReceiptReadTest, EFTFailuresOfAnyKindBecomeTheirLine)
{
    // In each case the EFT read fails while the cashback that follows still succeeds, so the two
    // are handled separately and a failed EFT read leaves the session usable for the next request.
    const struct
    {
        const char* Name;
        TEmulatorReply EFT;
        bool Abort;
    } cases[] = {
        { "silent", TEmulatorReply::Silence(), false },
        { "wrong check digits", TEmulatorReply::Frame("7?lE1\r", TCheck::Wrong), false },
        // Bytes that keep coming without ending an answer, until the user
        // aborts the wait.
        { "user abort", TEmulatorReply::Bytes("7?lE1-E2-E3").Split(6, 80), true },
    };
    for (const auto& c : cases) {
        Script(0, 0, 0,
            [&](const QByteArray& payload) { return payload == "7;0?l" ? c.EFT : TEmulatorReply::Frame("8?l5.00\r"); });
        // In the abort case this returns true through the whole read, yet the summary, the lists
        // and the cashback are still expected to come through; only the EFT answer, which does not
        // end, is given up.
        Session.OnAbortCheck = [&] { return c.Abort; };
        const TLastReceiptRead read = ReadLastReceipt(Session, 0, 0, false);
        // The callback refers to the current case, so it is cleared before that case goes out of
        // reach.
        Session.OnAbortCheck = nullptr;
        EXPECT_EQ(
            read.EFT, QStringList({ U("Błąd odczytu danych transakcji EFT"), QStringLiteral("Kwota cashback: 5.00") }))
            << c.Name;
    }
    // Both failing.
    Script(0, 0, 0);
    EXPECT_EQ(ReadLastReceipt(Session, 0, 0, false).EFT,
        QStringList({ U("Błąd odczytu danych transakcji EFT"), U("Błąd odczytu kwoty cashback") }));
}

TEST_F(LastReceiptReadTest, AFailureOfAListEndsTheRead)
{
    Printer.SetResponder([](const TEmulatorRequest& request) {
        if (request.Payload == "0;0?l")
            return TEmulatorReply::Frame("0?l2/");
        if (request.Payload == "1;0?l")
            return TEmulatorReply::Frame("1?l");
        // The items end normally, so the first deposit request is the one left unanswered. Unlike
        // a failure of the EFT or cashback read, this one is not turned into a line but thrown to
        // the caller.
        return TEmulatorReply::Silence();
    });
    EXPECT_THROW(ReadLastReceipt(Session, 0, 0, true), EDeviceReadTimeout);
}

} // namespace
