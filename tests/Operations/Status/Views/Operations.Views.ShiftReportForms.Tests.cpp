// Both shift reports with payment forms: what they send, what they keep
// and how they look.
#include "Configuration.h"
#include "Operations.Views.ShiftReport2.h"
#include "Operations.Views.ShiftReport3.h"
#include "Screenshot.h"
#include "StatusViewsTestSupport.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.GridCellCombo.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace StatusTest;
using AppTest::U;

namespace {

// Checks the two shift reports with payment forms: the bytes they send, the grid contents they
// store and their layout. The expected frames are put together from shared pieces, and a test row
// changes a few cells before SentBy clicks the send button. Storage is checked twice, through the
// settings file after Restart and through a snapshot applied to a new view. The first report
// writes empty cells as empty values, while the second leaves them out and relies on a marker that
// its grids were saved.
class ShiftReportFormsTest : public StatusViewTest
{
protected:
    void SetUp() override
    {
        StatusViewTest::SetUp();
        UseErrorMode(ehmQueryResults);
    }

    static void Restart()
    {
        Configuration::Config().Flush();
        Configuration::FreeConfig();
    }

    static QString Stored(const QString& section, const QString& key)
    {
        // The default "(none)" tells a missing key from one stored with an empty value; the two
        // reports differ in exactly this.
        return Configuration::Config().Ini().ReadString(section, key, QStringLiteral("(none)"));
    }

    QList<QByteArray> SentBy(QPushButton* button)
    {
        // Remembers how many frames were there, so that the return value holds those of this click
        // alone.
        const qsizetype before = Sent().size();
        button->click();
        return Sent().mid(before);
    }
};

// ---- shift report with payment forms (1) ----

QByteArray Today(const char* time)
{
    // For 5 March 2025 and "06:00" this gives "25-03-05 06:00" and a carriage return.
    return QDate::currentDate().toString(QStringLiteral("yy-MM-dd")).toLatin1() + ' ' + time + '\r';
}

TEST_F(ShiftReportFormsTest, ShiftReportOneSends)
{
    const QByteArray head = "01\r003\r";
    // The name blocks have a fixed length whatever is filled in: eight lines for cards, four for
    // cheques and four for vouchers.
    const QByteArray cardNames = "VISA\rEUROCARD\rPBK\r\r\r\r\r\r";
    const QByteArray chequeNames = "123-456\r789-012\r\r\r";
    const QByteArray voucherNames = "Gwiazdkowy\r\x98wi\x86teczny\r\r\r";
    const QByteArray times = Today("06:00") + Today("14:00");
    // The header holds the number of the last used row in each grid, not how many rows are filled:
    // with card row 4 empty and row 5 used it is 5. Amounts up to that row are sent as they stand,
    // empty ones included, and later rows send 0, hence "////12.50/0/0/0/". A decimal comma
    // becomes a point.
    const struct
    {
        const char* name;
        std::function<void(TShiftReport2View*)> fill;
        QByteArray expected;
    } cases[] = {
        { "defaults", [](TShiftReport2View*) {},
            "3;2;2#f" + head + cardNames + chequeNames + voucherNames + times
                + "//1000/2000/2500/0/0/0/0/0/10/15/0/0/100/150/0/0//////\r\r\r" },
        { "protocol 0: no cheque names, still their count and amounts",
            [](TShiftReport2View* view) { Choose(view->Protocol, 0); },
            "3;2;2#f" + head + cardNames + voucherNames + times
                + "//1000/2000/2500/0/0/0/0/0/10/15/0/0/100/150/0/0//////\r\r\r" },
        { "a gap in the card grid, trimmed amounts, counts as typed, the cash name",
            [](TShiftReport2View* view) {
                // Cells are addressed by column and row, with the data starting at row 1. The
                // names stay, so these three rows still count as used.
                for (int row = 1; row <= 3; ++row)
                    view->Cards->SetCells(1, row, " ");
                view->Cards->SetCells(0, 5, "AMEX");
                view->Cards->SetCells(1, 5, " 12,50 ");
                view->Income->setText("1,5");
                view->ReceiptsCount->setText(" 7 ");
            },
            "5;2;2#f" + head + "VISA\rEUROCARD\rPBK\r\rAMEX\r\r\r\r" + chequeNames + voucherNames + times + "1.5//"
                + "////12.50/0/0/0/" + "10/15/0/0/100/150/0/0//////" + " 7 \r\r\rK\r" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's title decides whether a cash name is set, so rewording "cash name" there would
        // change what the row tests. Other rows clear the name.
        Session.SetOptionalCashName(QByteArray(c.name).contains("cash name") ? QStringLiteral("K") : QString());
        auto view = Make<TShiftReport2View>(28);
        ASSERT_NE(view, nullptr);
        c.fill(view.get());
        EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { c.expected });
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ShiftReportFormsTest, ShiftReportOneKeepsItsGrids)
{
    auto view = Make<TShiftReport2View>(28);
    const QString section = view->StateSection();
    // The samples stay until the first save.
    EXPECT_EQ(view->Cards->Cells(0, 1), QStringLiteral("VISA"));
    EXPECT_FALSE(view->Cheques->isColumnHidden(0));
    // Protocol 0 sends no cheque names, and the view hides their column to match.
    Choose(view->Protocol, 0);
    EXPECT_TRUE(view->Cheques->isColumnHidden(0));
    view->Cards->SetCells(0, 2, QString());
    view->Cards->SetCells(1, 2, QString());
    view->Vouchers->SetCells(0, 4, " Bon ");
    view->Income->setText("9");
    view->SaveState();
    // An empty value instead of "(none)" shows that the key was written. The cleared sample
    // therefore stays cleared after a restart.
    EXPECT_EQ(Stored(section, "K_2_N"), QString());
    EXPECT_EQ(Stored(section, "C_4_A"), QString());
    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    Restart();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "settings file" : "snapshot");
        auto again = Make<TShiftReport2View>(28);
        if (round == 1) {
            // The new view has already restored protocol 0 from the settings; moving it to 1 makes
            // the snapshot prove that it sets the protocol itself.
            Choose(again->Protocol, 1);
            again->ApplySnapshot(snapshot);
        }
        EXPECT_EQ(again->Protocol->currentIndex(), 0);
        EXPECT_TRUE(again->Cheques->isColumnHidden(0));
        EXPECT_EQ(again->Cards->Cells(0, 1), QStringLiteral("VISA"));
        EXPECT_EQ(again->Cards->Cells(0, 2), QString());
        EXPECT_EQ(again->Cards->Cells(1, 2), QString());
        // The blanks around the text are stored as typed.
        EXPECT_EQ(again->Vouchers->Cells(0, 4), QStringLiteral(" Bon "));
        EXPECT_EQ(again->Income->text(), QStringLiteral("9"));
    }
}

// ---- shift report with payment forms (2) ----

struct TDefaults3
{
    // The three members run in parallel, ten entries each: the second name, the second amount and
    // the second type describe one payment. A test that drops a payment must drop it from all
    // three. One literal is split because the letter c after the escape would be read as a hex
    // digit.
    QByteArray Names = "VISA\rDINERS CLUB\rMASTERCARD\r123-456\r234-567\r\x98wi\x86teczny\rGwiazdkowy\r"
                       "Okoliczno\x9E"
                       "ciowy\rKompensata\rKredyt\r";
    QList<QByteArray> Amounts { "1000", "2000", "3000", "2000", "1000", "3000", "1500", "750", "4000", "5000" };
    QList<int> Types { 1, 1, 1, 2, 2, 3, 3, 3, 4, 5 };
};

QByteArray Joined(const QList<QByteArray>& parts, char end)
{
    // The end character follows every part, the last one included: "1" and "2" with a slash give
    // "1/2/". An empty list gives an empty text.
    QByteArray text;
    for (const QByteArray& part : parts)
        text += part + end;
    return text;
}

// Deposit samples: amounts factor*r/10 and numbers factor*r.
QList<QByteArray> SampleAmounts(int factor)
{
    QList<QByteArray> amounts;
    // Whole numbers alone are used, so no rounding can creep in: factor 2 and r = 7 make 14, which
    // gives 14 / 10 = 1 and 14 % 10 = 4, written "1.40".
    for (int r = 1; r <= 10; ++r)
        amounts << QByteArray::number(factor * r / 10) + '.' + QByteArray::number(factor * r % 10) + '0';
    return amounts;
}

QList<QByteArray> SampleNumbers(int factor)
{
    QList<QByteArray> numbers;
    for (int r = 1; r <= 10; ++r)
        numbers << QByteArray::number(factor * r);
    return numbers;
}

// Builds the expected frame of the second report. The lists of incoming deposits must have the
// same length, because the header counts the amounts alone. The outgoing deposits are fixed at ten
// samples, and the names must bring their own carriage returns.
QByteArray ShiftReport3(const QList<int>& types, const QByteArray& names, const QList<QByteArray>& amounts,
    const QList<QByteArray>& depositsIn, const QList<QByteArray>& depositsInNumbers, bool cash)
{
    // With the defaults the header is "10;10;10;1" followed by the ten types: incoming deposits,
    // outgoing deposits, payments, and 1 or 0 for cash.
    QByteArray header
        = QByteArray::number(depositsIn.size()) + ";10;" + QByteArray::number(types.size()) + ';' + (cash ? "1" : "0");
    for (int type : types)
        header += ';' + QByteArray::number(type);
    // The texts come first, closed by carriage returns, and then the amounts, closed by slashes.
    // The cash flag changes nothing in this part.
    return header + "#m01\r09\rKasjer 1\r8:00\r16:00\r" + names + Joined(depositsInNumbers, '\r')
        + Joined(SampleNumbers(2), '\r') + "12346.80/1500.19/45.00/939.20/345.50/" + Joined(amounts, '/') + "45.30/"
        + Joined(depositsIn, '/') + "345.20/" + Joined(SampleAmounts(2), '/') + "1234.56/123\r5\r15\r";
}

TEST_F(ShiftReportFormsTest, ShiftReportTwoSends)
{
    const TDefaults3 d;
    const QList<QByteArray> in = SampleAmounts(1);
    const QList<QByteArray> inNumbers = SampleNumbers(1);
    // Index 1 here is grid row 2, since the grid's data starts at row 1; the matching row below
    // blanks the amount in that row.
    QList<int> typesWithoutSecond = d.Types;
    typesWithoutSecond.removeAt(1);
    QList<QByteArray> amountsWithoutSecond = d.Amounts;
    amountsWithoutSecond.removeAt(1);
    // Index 2 is grid row 3, where a blank amount is sent empty but keeps its number. Index 4 is
    // row 5, which loses both amount and number, so the header counts nine deposits.
    QList<QByteArray> inWithGap = in;
    inWithGap[2] = "";
    inWithGap.removeAt(4);
    QList<QByteArray> inNumbersWithGap = inNumbers;
    inNumbersWithGap.removeAt(4);
    const struct
    {
        const char* name;
        std::function<void(TShiftReport3View*)> fill;
        QByteArray expected;
    } cases[] = {
        { "defaults", [](TShiftReport3View*) {}, ShiftReport3(d.Types, d.Names, d.Amounts, in, inNumbers, true) },
        { "a payment with a type and a blank amount is left out, name and type too",
            [](TShiftReport3View* view) { view->PaymentForms->SetCells(1, 2, "  "); },
            ShiftReport3(typesWithoutSecond, QByteArray(d.Names).replace("DINERS CLUB\r", ""), amountsWithoutSecond, in,
                inNumbers, true) },
        { "a blank-only deposit amount is sent empty, an empty one is left out",
            [](TShiftReport3View* view) {
                view->DepositsIn->SetCells(0, 3, " ");
                view->DepositsIn->SetCells(0, 5, "");
            },
            ShiftReport3(d.Types, d.Names, d.Amounts, inWithGap, inNumbersWithGap, true) },
        { "cash unticked: 0 in the header, the cash amount still sent",
            [](TShiftReport3View* view) { view->UseCash->setChecked(false); },
            ShiftReport3(d.Types, d.Names, d.Amounts, in, inNumbers, false) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = Make<TShiftReport3View>(6);
        ASSERT_NE(view, nullptr);
        c.fill(view.get());
        EXPECT_EQ(view->Cash->isEnabled(), view->UseCash->isChecked());
        EXPECT_EQ(SentBy(view->ButtonSend), QList<QByteArray> { c.expected });
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
}

TEST_F(ShiftReportFormsTest, ShiftReportTwoTypeListWritesTheCellAndTheCode)
{
    auto view = Make<TShiftReport3View>(6);
    view->resize(700, 520);
    // Row 11 is the first one after the ten samples. The row comes first here, whereas Cells takes
    // the column first.
    view->TypeEditor()->ShowFor(11, 0);
    EXPECT_TRUE(view->PaymentType->isVisibleTo(view.get()));
    view->PaymentType->setCurrentIndex(9);
    // Qt emits activated() just for a choice made by the user, not for setCurrentIndex(), so the
    // test has to emit it to imitate one.
    Q_EMIT view->PaymentType->activated(9);
    EXPECT_EQ(view->PaymentForms->Cells(0, 11), U("Mobilna"));
    EXPECT_EQ(view->TypeEditor()->ItemIndex(11), 9);
    // A payment with a type but a blank amount would be left out, so the new row needs an amount
    // to show up in the frame.
    view->PaymentForms->SetCells(1, 11, "5");
    const QList<QByteArray> sent = SentBy(view->ButtonSend);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].startsWith("10;10;11;1;1;1;1;2;2;3;3;3;4;5;9#m")) << sent[0].toStdString();
    EXPECT_FALSE(view->PaymentType->isVisibleTo(view.get()));

    // A language switch relabels the column; the codes stay.
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    EXPECT_EQ(view->PaymentForms->Cells(0, 1), Translate(U("Karta")));
    // Without this check a missing translation would pass unnoticed, as the label would simply
    // stay Polish.
    EXPECT_NE(view->PaymentForms->Cells(0, 1), U("Karta"));
    EXPECT_EQ(view->PaymentForms->Cells(0, 11), Translate(U("Mobilna")));
    // An identical frame after the switch shows that the code is sent, not the label of the cell.
    EXPECT_EQ(SentBy(view->ButtonSend), sent);
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    EXPECT_EQ(view->PaymentForms->Cells(0, 1), U("Karta"));
    // The language applies to the whole program, so it is put back for the tests that run
    // afterwards.
    Translation::ResetForTesting();
}

TEST_F(ShiftReportFormsTest, ShiftReportTwoKeepsItsGridsAndTypes)
{
    auto view = Make<TShiftReport3View>(6);
    const QString section = view->StateSection();
    view->PaymentForms->SetCells(2, 1, " VISA ");
    view->TypeEditor()->SetItemIndex(12, 8);
    view->PaymentForms->SetCells(1, 12, "7");
    view->DepositsOut->SetCells(0, 2, QString());
    view->DepositsOut->SetCells(1, 2, QString());
    view->UseCash->setChecked(false);
    view->SaveState();
    // The marker tells a new view that its grids were saved before, so cells without a key are
    // left empty instead of showing the samples again.
    EXPECT_EQ(Stored(section, "G_Saved"), QStringLiteral("1"));
    EXPECT_EQ(Stored(section, "PT_12"), QStringLiteral("8"));
    // The cleared cell has no key at all here, unlike in the first report, where it is stored as
    // an empty value.
    EXPECT_EQ(Stored(section, "O_2_0"), QStringLiteral("(none)"));
    QStringList snapshot;
    view->CaptureSnapshot(snapshot);
    // value(0) gives an empty array if nothing was sent, where an index would be invalid.
    const QByteArray before = SentBy(view->ButtonSend).value(0);
    Restart();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "settings file" : "snapshot");
        auto again = Make<TShiftReport3View>(6);
        if (round == 1)
            again->ApplySnapshot(snapshot);
        EXPECT_EQ(again->PaymentForms->Cells(2, 1), QStringLiteral(" VISA "));
        EXPECT_EQ(again->PaymentForms->Cells(0, 12), U("Przelew"));
        EXPECT_EQ(again->DepositsOut->Cells(0, 2), QString());
        EXPECT_FALSE(again->UseCash->isChecked());
        EXPECT_FALSE(again->Cash->isEnabled());
        // Comparing the whole frame covers the cells and codes that are not checked one by one
        // above.
        EXPECT_EQ(SentBy(again->ButtonSend).value(0), before);
    }

    // Without "PT_" keys the types come from the texts, ignoring case; an
    // unknown text and a stored code beyond the list give 0.
    Configuration::Config().Ini().EraseSection(section);
    // Row 1 matches its text and gives 1, row 2 has an unknown text and gives 0, and row 4 matches
    // in capitals and gives 2. Row 3 has a stored code, 11, which takes precedence over its text;
    // it lies beyond the list and becomes 0.
    const QList<QPair<const char*, const char*>> keys { { "G_Saved", "1" }, { "P_1_0", "karta" }, { "P_1_1", "5" },
        { "P_2_0", "Xyz" }, { "P_2_1", "6" }, { "P_3_0", "Bon" }, { "P_3_1", "7" }, { "PT_3", "11" },
        { "P_4_0", "CZEK" }, { "P_4_1", "8" } };
    for (const auto& [key, value] : keys)
        Configuration::Config().WriteString(section, key, value);
    auto derived = Make<TShiftReport3View>(6);
    EXPECT_EQ(derived->PaymentForms->Cells(0, 1), U("Karta"));
    // A type of 0 also empties the cell, so the unknown text is not shown.
    EXPECT_EQ(derived->PaymentForms->Cells(0, 2), QString());
    EXPECT_EQ(derived->PaymentForms->Cells(0, 3), QString());
    EXPECT_EQ(derived->DepositsIn->Cells(0, 1), QString());
    const QList<QByteArray> sent = SentBy(derived->ButtonSend);
    ASSERT_EQ(sent.size(), 1);
    // No deposits either way, four payments, cash ticked although no key was stored for it, and
    // then the types 1, 0, 0 and 2. A payment of type 0 is still sent.
    EXPECT_TRUE(sent[0].startsWith("0;0;4;1;1;0;0;2#m")) << sent[0].toStdString();
}

TEST_F(ShiftReportFormsTest, ScreenshotsOfBothPaymentFormReports)
{
    auto first = Make<TShiftReport2View>(28);
    // The size is fixed before the picture is taken, because the layout depends on it.
    first->resize(640, 460);
    AppTest::CheckScreenshot(*first, QStringLiteral("ShiftReport2"),
        { first->Protocol, first->ShiftInfo, first->EndStr, first->Cards, first->Vouchers, first->Cheques,
            first->Income, first->CashLevel, first->DepositsIn, first->StornoCount, first->ButtonSend });
    auto second = Make<TShiftReport3View>(6);
    second->resize(760, 560);
    AppTest::CheckScreenshot(*second, QStringLiteral("ShiftReport3"),
        { second->Shift, second->ShiftEnd, second->PaymentForms, second->Income, second->Outcome, second->UseCash,
            second->Cash, second->PayOut, second->DepositIn, second->DepositsIn, second->DepositOut,
            second->DepositsOut, second->ReceiptCount, second->StornoCount, second->ButtonSend });
    // The grids do not overlap the counts or each other.
    EXPECT_LE(second->DepositsIn->geometry().bottom(), second->ReceiptCountLabel->y());
    // QRect::bottom() is the last row inside the rectangle: with y = 100 and a height of 50 it is
    // 149. A label that starts right below the grid therefore passes.
    EXPECT_LE(second->PaymentForms->geometry().bottom(), second->DepositInLabel->y());
    EXPECT_FALSE(second->DepositsIn->geometry().intersects(second->DepositsOut->geometry()));
    EXPECT_LE(first->Cards->geometry().bottom(), first->IncomeLabel->y());
}

} // namespace
