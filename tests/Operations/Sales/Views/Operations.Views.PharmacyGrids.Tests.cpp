/*
 * Checks the three pharmacy views built around a grid, with the ids 58, 59 and 73: which rows
 * reach the printer, how the chosen form locks boxes and edits, and what a restart brings back.
 * The grids start with sample rows, and the frames begin with the number of rows sent, so an
 * ignored or extra row shows in the first parameter. Cells are addressed by column, then row, and
 * row 0 is the header. Saved cells are laid over the samples when a view is made again, after
 * which the rules of the form have to hold as well.
 */
#include "Configuration.h"
#include "Operations.Views.DrugListEvaluation.h"
#include "Operations.Views.PrescriptionDrugEvaluation.h"
#include "Operations.Views.PrescriptionEvaluation.h"
#include "SalesViewsTestSupport.h"
#include "Screenshot.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

using namespace SalesTest;

namespace {

using PharmacyGridsTest = SalesViewTest;

// The rows as the compatible form sends them: four texts, then three values closed by slashes. The
// third value of the Acard row is an empty cell, which keeps its place and gives the double slash.
const QByteArray SampleDrugsCompatible = "Acard\rtabl. 0.075g\r30 szt\r2.000 op\r3.89/7.78//"
                                         "Atenplol\rtabl. 0.025g\r60 szt\r1.000 op\r3.73/3.73/3.73/"
                                         "Lipanor\r100 mg\r30 kaps\r1.000 op\r32.96/32.96/30.24/";
// The same rows in the other form, with the Rp. text in front and seven values behind. The
// compatible form takes the first, second and fourth of these: for Lipanor 32.96, 32.96 and 30.24,
// leaving out 15.12.
const QByteArray SampleDrugs = "Rp. 100%\rAcard\rtabl. 0.075g\r30 szt\r2.000 op\r3.89/7.78/0.00//22%/7.78/7.78/"
                               "Rp. R\rAtenplol\rtabl. 0.025g\r60 szt\r1.000 op\r3.73/3.73/1.23/3.73/7%/3.73/3.73/"
                               "Rp. U50\rLipanor\r100 mg\r30 kaps\r1.000 op\r32.96/32.96/15.12/30.24/0%/32.96/32.96/";

// One set of inputs gives two layouts, each with its own command and order of fields. The number
// 123/02 and the closing 44.47/44.47/ are in the second frame alone, in line with the edits that
// the compatible form disables.
TEST_F(PharmacyGridsTest, DrugListSendsTheNamedRowsInBothForms)
{
    std::unique_ptr<TDrugListEvaluationView> view(Make<TDrugListEvaluationView>(58));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->DrugList->RowCount(), 33);
    // Index 1 is the compatible form, so the first click sends *x; index 0 chosen later gives @r.
    EXPECT_EQ(view->Protocol->currentIndex(), 1);
    view->Wojewodztwo->setText(QStringLiteral("MP"));
    // A price without a name is no drug.
    view->DrugList->SetCells(5, 4, QStringLiteral("9.99"));
    view->ButtonSend->click();
    Choose(view->Protocol, 0);
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(2));
    NoErrors(Errors);
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "3;0;0;0;0;0;0;0;0*xRp. 100%\r" + SampleDrugsCompatible
                + "44.47/16.35/28.12/28.12/25/2.12/Kasa 1\rNowak\rJan Kowalski\rAnna Nowak\rMKCh\rMP\r",
            "3;1;1;1;1;1@rRp. 100%\r123/02\r" + SampleDrugs
                + "44.47/Kasa 1\rNowak\r16.35/28.12/28.12/25/2.12/Jan Kowalski\rAnna Nowak\rMKCh\rMP\r44.47/44.47/" }));
}

// Walks from the compatible form to the other one and back. A form that has no choice for a box
// checks it and disables it; a form that has the choice frees the box again without clearing it.
TEST_F(PharmacyGridsTest, DrugListFormsEnableAndCheckTheirBoxes)
{
    std::unique_ptr<TDrugListEvaluationView> view(Make<TDrugListEvaluationView>(58));
    ASSERT_NE(view, nullptr);
    const QList<QCheckBox*> persons
        = { view->DrukujRefundatora, view->DrukujWojewodztwo, view->DrukujPacjenta, view->DrukujLekarza };
    // Controls that belong to form 0: enabled there and disabled in the compatible form.
    const QList<QWidget*> orvantaOnly = { view->Numer, view->WartoscDoLimitu, view->ZaplataDoLimitu, view->NumerLabel,
        view->WartoscDoLimituLabel, view->ZaplataDoLimituLabel, view->DrukujRefundacje };

    // Compatible form: the persons' boxes can be cleared, which disables their edits.
    view->DrukujPacjenta->setChecked(false);
    EXPECT_FALSE(view->Pacjent->isEnabled());
    for (QWidget* control : orvantaOnly)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(view->DrukujRefundacje->isChecked());

    // The patient's box was cleared above, so its check mark here proves that the form sets it;
    // its edit has to be enabled along with it.
    Choose(view->Protocol, 0);
    for (QCheckBox* box : persons) {
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    }
    EXPECT_TRUE(view->Pacjent->isEnabled());
    for (QWidget* control : orvantaOnly)
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    // One box that belongs to this form and one that both forms share are cleared, because the way
    // back treats them differently: the first is checked again, the second stays cleared.
    view->DrukujRefundacje->setChecked(false);
    view->DrukujMarze->setChecked(false);
    EXPECT_FALSE(view->Marza->isEnabled());

    Choose(view->Protocol, 1);
    EXPECT_FALSE(view->DrukujRefundacje->isEnabled());
    EXPECT_TRUE(view->DrukujRefundacje->isChecked());
    // The boxes are free again but stay checked: the patient's box does not return to the cleared
    // state it had before the forms were changed.
    for (QCheckBox* box : persons) {
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    }
    // The boxes both forms use keep their state.
    EXPECT_FALSE(view->DrukujMarze->isChecked());
    EXPECT_TRUE(view->DrukujLimit->isEnabled());
}

// The count in front covers named components only: rows 1 to 5 hold the samples, so it is 5. The
// edits disabled by the two cleared boxes still have their texts in the frame.
TEST_F(PharmacyGridsTest, CompoundedDrugSendsItsComponentsAndDisabledEdits)
{
    std::unique_ptr<TPrescriptionDrugEvaluationView> view(Make<TPrescriptionDrugEvaluationView>(59));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ComponentsGrid->RowCount(), 65);
    EXPECT_EQ(view->Protocol->currentIndex(), 2);
    view->Wojewodztwo->setText(QStringLiteral("MP"));
    view->DrukujPacjenta->setChecked(false);
    view->DrukujWydal->setChecked(false);
    EXPECT_FALSE(view->Pacjent->isEnabled());
    EXPECT_FALSE(view->Wydal->isEnabled());
    // A quantity without a name is no component.
    view->ComponentsGrid->SetCells(1, 7, QStringLiteral("1g"));
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    NoErrors(Errors);
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "5;1;0;0;0*nMixt. pepsini\rRP\r200g\rNowak\rKowalski\rNowak\r"
                            "Ac. hydr. dil.\r3g\r0.02\rPepsinum\r5g\r0.20\rTr. amarae\r5g\r0.18\r"
                            "Sir. simpl.\r20g\r0.03\rAqua dest.\r167g\r0.01\r"
                            "4.23/A\r22%\r0.93\r2.12\r5.00\rJan Kowalski\rAnna Nowak\r17B\rMP\r" }));
}

// Form 0 holds seven boxes checked and leaves the margin's box to the user; form 1 lets the seven
// go.
TEST_F(PharmacyGridsTest, CompoundedDrugFirstFormLetsOnlyTheMarginGo)
{
    std::unique_ptr<TPrescriptionDrugEvaluationView> view(Make<TPrescriptionDrugEvaluationView>(59));
    ASSERT_NE(view, nullptr);
    const QList<QCheckBox*> others = { view->DrukujPacjenta, view->DrukujLekarza, view->DrukujRefundatora,
        view->DrukujWojewodztwo, view->DrukujPrzyjal, view->DrukujZestawil, view->DrukujWydal };
    // Cleared before the form is chosen, so that the check below shows the form setting the box
    // and not just keeping it.
    view->DrukujLekarza->setChecked(false);
    Choose(view->Protocol, 0);
    for (QCheckBox* box : others) {
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        // click() acts as a user's press and does nothing on a disabled box, so the check mark has
        // to survive the press in either case.
        box->click();
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    }
    EXPECT_TRUE(view->Lekarz->isEnabled());
    view->DrukujMarze->click();
    EXPECT_FALSE(view->DrukujMarze->isChecked());
    EXPECT_FALSE(view->Marza->isEnabled());
    view->ButtonSend->click();
    // The form changes after the click but before the wait. The frame was made at the click, so
    // *l's counterpart of form 0, @l, is what must arrive.
    Choose(view->Protocol, 1);
    for (QCheckBox* box : others) {
        box->click();
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    }
    EXPECT_FALSE(view->Przyjal->isEnabled());
    ASSERT_TRUE(WaitForSent(1));
    NoErrors(Errors);
    EXPECT_TRUE(Sent()[0].startsWith("5;0@lMixt. pepsini\r")) << Sent()[0].toStdString();
}

// Here a row counts as soon as it has any text, unlike in the other two grids, which ask for a
// name. The empty row 4 is skipped and row 5 is sent, so the count is 4.
TEST_F(PharmacyGridsTest, PrescriptionSendsEveryRowWithAnyText)
{
    std::unique_ptr<TPrescriptionEvaluationView> view(Make<TPrescriptionEvaluationView>(73));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Drugs->RowCount(), 33);
    // Column 10 is the last of eleven, so the row goes out as ten empty fields, each closed by \r,
    // then x and the slash.
    view->Drugs->SetCells(10, 5, QStringLiteral("x"));
    view->Wojewodztwo->setText(QStringLiteral("MP"));
    // A cleared box is a 1 among the parameters, here the second after the count. The doctor's
    // name stays in the frame although its edit is disabled.
    view->DrukujLekarza->setChecked(false);
    EXPECT_FALSE(view->Lekarz->isEnabled());
    view->ButtonSend->click();
    ASSERT_TRUE(WaitForSent(1));
    NoErrors(Errors);
    EXPECT_EQ(Sent(),
        QList<QByteArray>({ "4;0;1;0;0*mRp. 100%\r123/02\r"
                            "Rp. 100%\rAcard\rA\r22%\r3.89\r2.000 op\r\r7.78\r7.78\r0.00\r7.78/"
                            "Rp. R\rAtenplol\rB\r7%\r3.73\r1.000 op\r3.73\r1.23\r3.73\r1.23\r3.73/"
                            "Rp. U50\rLipanor\rA\r0%\r32.96\r1.000 op\r30.24\r32.96\r32.96\r15.12\r32.96/"
                            "\r\r\r\r\r\r\r\r\r\rx/"
                            "44.47/44.47\r44.47\r16.35\r28.12\rJan Kowalski\rAnna Nowak\rMKCh\rMP\r" }));
}

// Each grid view as a restart finds it: an emptied sample cell is back, an
// edited one kept, the boxes and their edits as saved.
TEST_F(PharmacyGridsTest, ARestartRestoresTheGridOverItsSamples)
{
    // Column is where the grid has its names, which is 0 for the components and 1 for the others;
    // Sample is the text of that column in row 1.
    const struct
    {
        int Id;
        const char* Grid;
        int Column;
        QString Sample;
    } cases[] = {
        { 58, "DrugList", 1, QStringLiteral("Acard") },
        { 59, "ComponentsGrid", 0, QStringLiteral("Ac. hydr. dil.") },
        { 73, "Drugs", 1, QStringLiteral("Acard") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        {
            std::unique_ptr<TOperationView> view(Make<TOperationView>(c.Id));
            // The base class does not know the grids, so the grid is looked up by its object name.
            auto* grid = view->findChild<TStringGrid*>(QLatin1String(c.Grid));
            ASSERT_NE(grid, nullptr);
            // Three cells for three outcomes: a sample emptied, a sample changed, and a text in
            // row 20, far below the samples.
            grid->SetCells(c.Column, 1, QString());
            grid->SetCells(c.Column, 2, QStringLiteral("Edited"));
            grid->SetCells(2, 20, QStringLiteral("new"));
            view->SaveState();
        }
        Restart();
        {
            std::unique_ptr<TOperationView> view(Make<TOperationView>(c.Id));
            auto* grid = view->findChild<TStringGrid*>(QLatin1String(c.Grid));
            EXPECT_EQ(grid->Cells(c.Column, 1), c.Sample);
            EXPECT_EQ(grid->Cells(c.Column, 2), QStringLiteral("Edited"));
            EXPECT_EQ(grid->Cells(2, 20), QStringLiteral("new"));
            // The second round removes the text that the first one saved. Row 20 has no sample to
            // fall back on, so a key left from the first save would show as "new".
            grid->SetCells(2, 20, QString());
            view->SaveState();
        }
        Restart();
        // The section was written afresh: the emptied cell left no key.
        std::unique_ptr<TOperationView> view(Make<TOperationView>(c.Id));
        EXPECT_TRUE(view->findChild<TStringGrid*>(QLatin1String(c.Grid))->Cells(2, 20).isEmpty());
    }
}

// The boxes and the form are what is saved; the enabling of the edits has to be worked out again
// from them when the view is made.
TEST_F(PharmacyGridsTest, ARestartReappliesTheFormRules)
{
    {
        std::unique_ptr<TDrugListEvaluationView> list(Make<TDrugListEvaluationView>(58));
        list->DrukujPacjenta->setChecked(false);
        list->DrukujMarze->setChecked(false);
        list->SaveState();
        std::unique_ptr<TPrescriptionDrugEvaluationView> drug(Make<TPrescriptionDrugEvaluationView>(59));
        // The form comes first, then the margin's box, the one box that form 0 leaves free to be
        // cleared.
        Choose(drug->Protocol, 0);
        drug->DrukujMarze->setChecked(false);
        drug->SaveState();
        std::unique_ptr<TPrescriptionEvaluationView> prescription(Make<TPrescriptionEvaluationView>(73));
        prescription->DrukujRefundatora->setChecked(false);
        prescription->SaveState();
    }
    Restart();
    std::unique_ptr<TDrugListEvaluationView> list(Make<TDrugListEvaluationView>(58));
    EXPECT_FALSE(list->DrukujPacjenta->isChecked());
    EXPECT_FALSE(list->Pacjent->isEnabled());
    EXPECT_FALSE(list->Marza->isEnabled());
    // No box decides about this edit: it is disabled because the view came back in the compatible
    // form.
    EXPECT_FALSE(list->Numer->isEnabled());
    std::unique_ptr<TPrescriptionDrugEvaluationView> drug(Make<TPrescriptionDrugEvaluationView>(59));
    EXPECT_EQ(drug->Protocol->currentIndex(), 0);
    EXPECT_FALSE(drug->Marza->isEnabled());
    // Form 0 does not let this box go, so after the restart it must be checked together with the
    // restored form.
    EXPECT_TRUE(drug->DrukujWydal->isChecked());
    std::unique_ptr<TPrescriptionEvaluationView> prescription(Make<TPrescriptionEvaluationView>(73));
    EXPECT_FALSE(prescription->Refundator->isEnabled());
    EXPECT_TRUE(prescription->Lekarz->isEnabled());
}

// The commands are those of the form in which each view starts. The views 58 and 59 send other
// commands in their other forms, and a failure set for one of those would not be met here.
TEST_F(PharmacyGridsTest, APrinterErrorKeepsTheInputs)
{
    UseErrorMode(ehmQueryResults);
    const struct
    {
        int Id;
        const char* Mnemonic;
    } cases[] = { { 58, "*x" }, { 59, "*n" }, { 73, "*m" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        Errors.clear();
        Model.Fail(c.Mnemonic, 5);
        std::unique_ptr<TOperationView> view(Make<TOperationView>(c.Id));
        ASSERT_NE(view, nullptr);
        QStringList before;
        // The snapshots before and after the click stand for the whole set of inputs, so the
        // comparison needs no list of controls per view.
        view->CaptureSnapshot(before);
        view->PrimaryButton()->click();
        // Read straight after the click, without a wait, and for this view alone, since the list
        // was cleared at the start of the pass.
        EXPECT_EQ(Errors.size(), 1);
        QStringList after;
        view->CaptureSnapshot(after);
        EXPECT_EQ(after, before);
    }
}

// The controls below the grid keep their distance from the bottom edge, and the grid takes the
// rest of the height. Two sizes are needed to tell this from fixed positions.
TEST_F(PharmacyGridsTest, BandsStayAtTheBottomAtEverySize)
{
    for (const QSize size : { QSize(640, 560), QSize(900, 720) }) {
        const QString suffix = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(suffix.toStdString());
        std::unique_ptr<TDrugListEvaluationView> list(Make<TDrugListEvaluationView>(58));
        list->resize(size);
        AppTest::CheckScreenshot(*list, QStringLiteral("DrugListEvaluation") + suffix,
            { list->Protocol, list->DrukujRefundacje, list->DrukujLimit, list->DrugList, list->Recepta, list->Numer,
                list->Wartosc, list->DrukujDoplate, list->Doplata, list->Marza, list->TaxaLaborum, list->Wojewodztwo,
                list->DrukujPacjenta, list->Pacjent, list->Kasa, list->Wydal, list->ButtonSend });
        const int bottom = list->height();
        // At a height of 560 the grid ends at 302, at 720 it ends at 462. The width less 16 leaves
        // 8 pixels on either side.
        EXPECT_EQ(list->DrugList->geometry().bottom() + 1, bottom - 258);
        EXPECT_EQ(list->DrugList->x(), 8);
        EXPECT_EQ(list->DrugList->width(), size.width() - 16);
        EXPECT_EQ(list->ReceptaLabel->y(), bottom - 250);
        // The edits stand in rows 50 pixels apart: 232, 182, 132 and 82 above the bottom, which is
        // 328, 378, 428 and 478 at a height of 560. The margin's box sits 20 above its edit.
        EXPECT_EQ(list->Recepta->y(), bottom - 232);
        EXPECT_EQ(list->DrukujMarze->y(), bottom - 202);
        EXPECT_EQ(list->DrukujMarze->x(), list->Marza->x());
        EXPECT_EQ(list->Marza->y(), bottom - 182);
        EXPECT_EQ(list->TaxaLaborum->y(), bottom - 132);
        EXPECT_EQ(list->Wydal->y(), bottom - 82);
        EXPECT_LE(list->Wydal->geometry().bottom(), list->ButtonSend->y());

        std::unique_ptr<TPrescriptionDrugEvaluationView> drug(Make<TPrescriptionDrugEvaluationView>(59));
        drug->resize(size);
        AppTest::CheckScreenshot(*drug, QStringLiteral("PrescriptionDrugEvaluation") + suffix,
            { drug->Protocol, drug->ComponentsGrid, drug->Nazwa, drug->Wartosc, drug->PTU, drug->TaxaLaborum,
                drug->Oplata, drug->DrukujMarze, drug->Marza, drug->Lekarz, drug->Refundator, drug->Zestawil,
                drug->DrukujWydal, drug->Wydal, drug->ButtonSend });
        // This view has more rows of edits, so its grid ends higher, at 252 for a height of 560.
        EXPECT_EQ(drug->ComponentsGrid->geometry().bottom() + 1, drug->height() - 308);
        // The two narrow columns keep 90 pixels at both sizes, and the column of names is wider
        // than they are.
        EXPECT_EQ(drug->ComponentsGrid->columnWidth(1), 90);
        EXPECT_EQ(drug->ComponentsGrid->columnWidth(2), 90);
        EXPECT_GT(drug->ComponentsGrid->columnWidth(0), 90);
        EXPECT_EQ(drug->Nazwa->y(), drug->height() - 282);
        EXPECT_EQ(drug->PTU->y(), drug->height() - 232);
        EXPECT_EQ(drug->DrukujWydal->y(), drug->height() - 102);
        EXPECT_EQ(drug->Wydal->y(), drug->height() - 82);
        EXPECT_EQ(drug->Wydal->width(), size.width() - 8);
    }
}

// Headers and list entries are translated, while sample rows and frames are not. The prefixes
// reach into the first drug, so they cover the command, the count and the untranslated data.
TEST_F(PharmacyGridsTest, TheGridViewsWorkInEnglish)
{
    Translation::UI::SetLanguage(Translation::LanguageEnglish);
    {
        std::unique_ptr<TPrescriptionEvaluationView> prescription(Make<TPrescriptionEvaluationView>(73));
        ASSERT_NE(prescription, nullptr);
        EXPECT_EQ(prescription->Drugs->Cells(1, 0), Translate(U("Nazwa")));
        EXPECT_NE(prescription->Drugs->Cells(1, 0), U("Nazwa"));
        // Sample rows are data.
        EXPECT_EQ(prescription->Drugs->Cells(1, 1), QStringLiteral("Acard"));
        prescription->ButtonSend->click();
        std::unique_ptr<TDrugListEvaluationView> list(Make<TDrugListEvaluationView>(58));
        EXPECT_EQ(list->Protocol->itemText(1), Translate(U("ORVANTA ZGODNY")));
        EXPECT_NE(list->Protocol->itemText(1), U("ORVANTA ZGODNY"));
        list->ButtonSend->click();
        ASSERT_TRUE(WaitForSent(2));
        NoErrors(Errors);
        // Frames are listed in the order of the clicks: the prescription was sent first, the drug
        // list second.
        EXPECT_TRUE(Sent()[0].startsWith("3;0;0;0;0*mRp. 100%\r123/02\rRp. 100%\rAcard\r"));
        EXPECT_TRUE(Sent()[1].startsWith("3;0;0;0;0;0;0;0;0*xRp. 100%\rAcard\r"));
    }
    // Polish is put back once the views of the block are destroyed, so that tests running later do
    // not inherit English.
    Translation::UI::SetLanguage(Translation::LanguagePolish);
    Translation::ResetForTesting();
}

} // namespace
