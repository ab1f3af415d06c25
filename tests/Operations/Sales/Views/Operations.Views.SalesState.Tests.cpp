// What the sales views keep: every input through a restart, the whole view
// through a recorder snapshot, and their texts in both languages.
#include "ImageStore.h"
#include "Operations.Views.PharmacyReceiptLine.h"
#include "Operations.Views.ReceiptCancel.h"
#include "Operations.Views.ReceiptLine.h"
#include "Operations.Views.ReceiptOpen.h"
#include "Operations.Views.TransactionEnd1.h"
#include "SalesViewsTestSupport.h"
#include "Translation.h"
#include "Translation.UI.h"

#include "ModalAnswerer.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using namespace SalesTest;

namespace {

// A view of each sales operation with every input moved off its default.
struct TFilledView
{
    // The number Make builds the view from. It has to belong to the view type that Fill casts to,
    // since a static_cast to the wrong type is undefined behaviour and nothing checks it.
    int Id;
    // Takes the base class, so that one loop can drive five unrelated view types. The lambdas
    // capture nothing, so an entry can fill as many views as a test makes.
    std::function<void(TOperationView*)> Fill;
};

// Each entry pairs a number with the cast that fits it. A new sales view joins both the restart
// and the snapshot test by getting an entry here, and an input left out of its Fill stays at its
// default, where losing it would go unnoticed.
std::vector<TFilledView> FilledViews()
{
    return {
        { 7,
            [](TOperationView* v) {
                auto* view = static_cast<TReceiptOpenView*>(v);
                Choose(view->Protocol, 2);
                Choose(view->ReceiptType, 1);
                view->LinesCount->setText(QStringLiteral("3"));
                Choose(view->CustomerIdType, 3);
                view->CustomerId->setText(QStringLiteral("80010112345"));
                view->PLInNIP->setChecked(true);
                // Polish letters, a line break and leading spaces together: a snapshot that
                // trimmed lines or wrote the break unescaped would not give this text back.
                view->AdditionalLines->setPlainText(U("Łódź\n  wcięta"));
            } },
        { 8,
            [](TOperationView* v) {
                auto* view = static_cast<TReceiptLineView*>(v);
                Choose(view->Protocol, 4);
                view->LineNumber->setText(QStringLiteral("12"));
                view->TicketVersion->setChecked(true);
                view->ClearLinesAfterSend->setChecked(true);
                // The rows start at grid row 1, under the captions. They cover a name with outer
                // spaces, a short row with a gap before column 7, a wholly empty row, and a fourth
                // row whose last cell is a single space. The snapshot test reads the second and
                // the fourth back by position.
                SetRows(view->Lines,
                    { { U(" Łódź "), "1", "A", "1", "1", "", "", "", "", "OIL" }, { "", "2", "", "", "", "", "", "x" },
                        {}, { "Czwarty", "", "", "", "", "", "", "", "", " " } });
            } },
        { 9,
            [](TOperationView* v) {
                auto* view = static_cast<TReceiptCancelView*>(v);
                view->UseEndType->setChecked(true);
                view->EndType->setCurrentIndex(2);
                view->UseSystemNumber->setChecked(true);
                view->SystemNumber->setText(QStringLiteral("A-77"));
            } },
        { 10,
            [](TOperationView* v) {
                auto* view = static_cast<TTransactionEnd1View*>(v);
                Choose(view->Protocol, 3);
                Choose(view->DiscountType, 3);
                view->CashierCode->setText(QStringLiteral("K1"));
                view->Discount->setText(QStringLiteral("1,5"));
                view->Total->setText(QStringLiteral("10"));
                view->Cash->setText(QStringLiteral("20"));
                view->Cash2->setText(QStringLiteral("5"));
                view->Charge->setText(QStringLiteral("0,5"));
                Choose(view->EndType, 2);
                view->PayIn->setText(QStringLiteral("Przelew"));
                view->Buyer->setText(U("Kupiec Łódź"));
                view->Seller->setText(QStringLiteral("Sklep"));
                view->SendFooterLines->setChecked(true);
                view->FooterLines->setPlainText(QStringLiteral("Stopka"));
            } },
        { 139,
            [](TOperationView* v) {
                auto* view = static_cast<TPharmacyReceiptLineView*>(v);
                Choose(view->Protocol, 1);
                view->LineNumber->setText(QStringLiteral("4"));
                view->ClearLinesAfterSend->setChecked(true);
                // A name of one space and a trailing space in the last cell show up any trimming
                // on the way through the settings or the snapshot.
                SetRows(view->Lines, { { " ", "1" }, { "Apap", "1", "A", "5", "5", "R", "0", "590", "Opis " } });
            } },
    };
}

// A view's snapshot without its memos, which only snapshots keep.
QStringList KeptState(TOperationView* view)
{
    // Goes through CaptureSnapshot, so the restart test compares inputs without knowing the fields
    // of each view.
    QStringList lines;
    view->CaptureSnapshot(lines);
    // The match is on the start of the line, so a line that begins with SendFooterLines stays in
    // and the check box is still compared.
    lines.removeIf([](const QString& line) {
        return line.startsWith(QLatin1String("AdditionalLines")) || line.startsWith(QLatin1String("FooterLines"));
    });
    return lines;
}

using SalesStateTest = SalesViewTest;

TEST_F(SalesStateTest, ARestartRestoresEveryInput)
{
    for (const TFilledView& filled : FilledViews()) {
        SCOPED_TRACE(filled.Id);
        // Lives outside the inner block because it must outlast the first view.
        QStringList before;
        {
            // The block destroys the first view before the configuration is freed, so no view is
            // alive across the simulated restart.
            std::unique_ptr<TOperationView> view(Make<TOperationView>(filled.Id));
            ASSERT_NE(view, nullptr);
            filled.Fill(view.get());
            // Taken before SaveState, so the comparison is with what was entered and not with
            // anything saving might have changed.
            before = KeptState(view.get());
            view->SaveState();
        }
        // The order matters: flush first, then free. The other way round, the values just saved
        // could be gone before the second view looks for them.
        Configuration::Config().Flush();
        Configuration::FreeConfig();
        // Nothing is filled in or loaded by hand here, so making the view has to be enough to
        // bring the saved inputs back.
        std::unique_ptr<TOperationView> view(Make<TOperationView>(filled.Id));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(KeptState(view.get()), before);
    }
}

TEST_F(SalesStateTest, ASnapshotBringsTheWholeViewBack)
{
    for (const TFilledView& filled : FilledViews()) {
        SCOPED_TRACE(filled.Id);
        std::unique_ptr<TOperationView> view(Make<TOperationView>(filled.Id));
        ASSERT_NE(view, nullptr);
        filled.Fill(view.get());
        QStringList snapshot;
        view->CaptureSnapshot(snapshot);
        // A second view at its defaults takes the snapshot. Nothing called SaveState, so what it
        // shows after ApplySnapshot comes from the list alone.
        std::unique_ptr<TOperationView> other(Make<TOperationView>(filled.Id));
        other->ApplySnapshot(snapshot);
        QStringList again;
        other->CaptureSnapshot(again);
        // The lists are compared whole, memos included, without the filter of KeptState.
        EXPECT_EQ(again, snapshot);
        // The cast gives null for the other four views, so the cell checks run for the receipt
        // line view only.
        if (auto* lines = dynamic_cast<TReceiptLineView*>(other.get())) {
            // Two equal snapshots would also come from a grid that both captures left out, so the
            // cells themselves are read. Row 2 was given eight values and comes back padded to
            // ten.
            EXPECT_EQ(Row(lines->Lines, 2), QStringList({ "", "2", "", "", "", "", "", "x", "", "" }));
            EXPECT_EQ(lines->Lines->Cells(9, 4), QStringLiteral(" "));
        }
    }
}

TEST_F(SalesStateTest, TheViewsSpeakEnglishAfterTheSwitch)
{
    // Set before any view is made, so the views are expected to come up in English without a
    // translating call.
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    {
        std::unique_ptr<TReceiptOpenView> open(Make<TReceiptOpenView>(7));
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->Title->text(), QStringLiteral("Receipt open"));
        EXPECT_EQ(open->ReceiptType->itemText(1), QStringLiteral("OFFLINE receipt"));
        // The fourth receipt type is read under protocol 3, and the Polish check further down
        // relies on the same choice still being in place.
        Choose(open->Protocol, 3);
        EXPECT_EQ(open->ReceiptType->itemText(3), QStringLiteral("OFFLINE receipt - return"));
        EXPECT_EQ(open->Protocol->itemText(3), QStringLiteral("Macedonian"));

        std::unique_ptr<TReceiptLineView> lines(Make<TReceiptLineView>(8));
        Choose(lines->Protocol, 4);
        EXPECT_EQ(Row(lines->Lines, 0),
            QStringList({ "Goods name", "Quantity", "PTU", "Price", "Gross", "Discount", "Disc. descr. no.",
                "Disc. descr.", "Code", "Oil" }));
        EXPECT_EQ(lines->ButtonSend->text(), QStringLiteral("Send"));

        std::unique_ptr<TTransactionEnd1View> accept(Make<TTransactionEnd1View>(10));
        EXPECT_EQ(accept->Options->item(0)->text(), QStringLiteral("Buyer information block"));
        // The label follows the discount type, so a text set after the view was made must be
        // translated too.
        Choose(accept->DiscountType, 2);
        EXPECT_EQ(accept->DiscountLabel->text(), QStringLiteral("Surcharge %"));

        std::unique_ptr<TPharmacyReceiptLineView> pharmacy(Make<TPharmacyReceiptLineView>(139));
        EXPECT_EQ(pharmacy->Lines->Cells(5, 0), QStringLiteral("Prescription"));
        std::unique_ptr<TReceiptCancelView> cancel(Make<TReceiptCancelView>(9));
        EXPECT_EQ(cancel->EndType->itemText(2), QStringLiteral("Printing of the header of a new receipt"));

        // Back in Polish, the open view reads as it was made.
        Translation::UI::SetLanguage(Translation::LanguagePolish);
        // Only the open view is translated again, so only its texts are checked in Polish.
        Translation::UI::TranslateComponent(open.get());
        EXPECT_EQ(open->Title->text(), U("Początek paragonu"));
        EXPECT_EQ(open->ReceiptType->itemText(3), QStringLiteral("Paragon OFF-LINE - zwrot"));
    }
    // The language is shared by the whole test program. It is put back once the views are gone, so
    // later tests start from Polish.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
}

} // namespace
