/*
 * Builds a form for pricing one prescription and sends its contents to the printer as a single
 * command. The constructor fills the form with sample data, and the check boxes enable or disable
 * the edits of the persons' lines. On sending, the form is first copied into a parameter
 * structure, blank grid rows are left out, and the command is then built, checked for framing and
 * executed while the send button is disabled. Saved state covers the base view's values and, under
 * a key of its own, the drug grid. After loading, the edits are matched to the boxes again.
 */
#include "Operations.Views.PrescriptionEvaluation.h"

#include "App.ExceptionGuard.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Operations.Views.BottomBands.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Pharmacy.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.StringGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

using App::ExceptionGuard::Slot;
using Operations::Views::BottomBands::LayOutBand;

namespace {

// The size of this array sets the grid's column count, and its order is the order in which a row's
// cells reach the command. The sample rows repeat the width 11 and are indexed with this array's
// size, so a new column has to be added to both.
constexpr std::array<const char*, 11> PrescriptionHeadings = {
    TRANSLATABLE("Recepta"),
    TRANSLATABLE("Nazwa"),
    "PTU",
    "VAT",
    TRANSLATABLE("Cena"),
    TRANSLATABLE("Ilość"),
    TRANSLATABLE("Limit"),
    TRANSLATABLE("Wartość limitu"),
    TRANSLATABLE("Opłata"),
    TRANSLATABLE("Refundacja"),
    TRANSLATABLE("Wartość"),
};

// Sample drugs: data, not translated.
constexpr std::array<std::array<const char*, 11>, 3> PrescriptionSampleRows = { {
    { "Rp. 100%", "Acard", "A", "22%", "3.89", "2.000 op", "", "7.78", "7.78", "0.00", "7.78" },
    { "Rp. R", "Atenplol", "B", "7%", "3.73", "1.000 op", "3.73", "1.23", "3.73", "1.23", "3.73" },
    { "Rp. U50", "Lipanor", "A", "0%", "32.96", "1.000 op", "30.24", "32.96", "32.96", "15.12", "32.96" },
} };

} // namespace

// Creates the controls in the body, with the send button last. Until then some pointers are still
// null, which is why handlers are connected late and ArrangeControls tests the button.
TPrescriptionEvaluationView::TPrescriptionEvaluationView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Wycena recepty")))
{
    const auto field
        = [this](QLabel*& label, QLineEdit*& edit, const char* name, const char* caption, const QString& text) {
              label = AddLabel(QLatin1String(name) + QStringLiteral("Label"), QString::fromUtf8(caption));
              edit = AddEdit(QLatin1String(name), text);
          };
    // Creates a checked box with its edit and links the two through CheckBoxClick. The box takes
    // the place of a label as the edit's caption.
    const auto boxed = [this](QCheckBox*& box, QLineEdit*& edit, const char* boxName, const char* caption,
                           const char* name, const QString& text) {
        box = AddCheck(QLatin1String(boxName), QString::fromUtf8(caption));
        // Checked before the connection below is made. The toggled signal would otherwise call
        // CheckBoxClick at once, and that method dereferences all four edits while some of them
        // are still null.
        box->setChecked(true);
        edit = AddEdit(QLatin1String(name), text);
        connect(box, &QCheckBox::toggled, this, Slot([this] { CheckBoxClick(); }));
    };
    field(ReceptaLabel, Recepta, "Recepta", TRANSLATABLE("Recepta"), QStringLiteral("Rp. 100%"));
    field(NumerLabel, Numer, "Numer", TRANSLATABLE("Numer"), QStringLiteral("123/02"));
    DrugsLabel = AddLabel(QStringLiteral("DrugsLabel"), QString::fromUtf8(TRANSLATABLE("Dane leków")));
    // One row more than DrugRows, for the headings: 33 rows in all, with drugs in rows 1 to 32.
    Drugs = AddGrid(QStringLiteral("Drugs"), DrugRows + 1, int(PrescriptionHeadings.size()), 70);
    for (int column = 0; column < int(PrescriptionHeadings.size()); ++column)
        Drugs->SetCells(column, 0, QString::fromUtf8(PrescriptionHeadings[column]));
    // Samples start below the heading, so the three of them take rows 1 to 3 and the rest stay
    // blank.
    for (int row = 0; row < int(PrescriptionSampleRows.size()); ++row)
        for (int column = 0; column < int(PrescriptionHeadings.size()); ++column)
            Drugs->SetCells(column, row + 1, QString::fromUtf8(PrescriptionSampleRows[row][column]));
    // These totals are typed-in text and agree with the sample rows: 7.78 + 3.73 + 32.96 = 44.47
    // for the value, 0.00 + 1.23 + 15.12 = 16.35 for the refund, and 44.47 - 16.35 = 28.12 for the
    // payment. Change a sample row and the totals have to be changed by hand.
    field(WartoscLabel, Wartosc, "Wartosc", TRANSLATABLE("Wartość"), QStringLiteral("44.47"));
    field(WartoscDoLimituLabel, WartoscDoLimitu, "WartoscDoLimitu", TRANSLATABLE("Wartość do limitu"),
        QStringLiteral("44.47"));
    field(OplataDoLimituLabel, OplataDoLimitu, "OplataDoLimitu", TRANSLATABLE("Opłata do limitu"),
        QStringLiteral("44.47"));
    field(OplataLabel, Oplata, "Oplata", TRANSLATABLE("Opłata"), QStringLiteral("28.12"));
    field(RefundacjaLabel, Refundacja, "Refundacja", TRANSLATABLE("Refundacja"), QStringLiteral("16.35"));
    boxed(
        DrukujPacjenta, Pacjent, "DrukujPacjenta", TRANSLATABLE("Pacjent"), "Pacjent", QStringLiteral("Jan Kowalski"));
    boxed(DrukujLekarza, Lekarz, "DrukujLekarza", TRANSLATABLE("Lekarz"), "Lekarz", QStringLiteral("Anna Nowak"));
    boxed(DrukujRefundatora, Refundator, "DrukujRefundatora", TRANSLATABLE("Refundator"), "Refundator",
        QStringLiteral("MKCh"));
    boxed(DrukujWojewodztwo, Wojewodztwo, "DrukujWojewodztwo", TRANSLATABLE("Województwo"), "Wojewodztwo",
        QString::fromUtf8("małopolskie"));
    // Stays the last control to be created, since ArrangeControls takes a non-null ButtonSend as
    // the sign that all the others exist.
    ButtonSend = AddButton(
        QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite"));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // No toggled signal was handled while the boxes were being checked, so the edits are matched
    // to them once here.
    CheckBoxClick();
}

void TPrescriptionEvaluationView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TPrescriptionEvaluationView::SaveState()
{
    // Erasing has to come before both saves; placed after them it would take away what they had
    // just written.
    EraseSavedState();
    TSalesView::SaveState();
    // The key "G" must be the same here and in LoadState, or the grid's rows are not found again.
    SaveGridState(Drugs, QStringLiteral("G"));
}

void TPrescriptionEvaluationView::LoadState()
{
    TSalesView::LoadState();
    LoadGridState(Drugs, QStringLiteral("G"));
}

void TPrescriptionEvaluationView::AfterLoadState()
{
    // A box emits toggled only when its state changes, so the edits are set from the boxes here
    // whatever loading did to them.
    CheckBoxClick();
}

// Reads all four boxes each time instead of the one that changed, so it can be called at any
// moment once the controls exist. A disabled edit keeps its text, which returns to use when the
// box is checked again.
void TPrescriptionEvaluationView::CheckBoxClick()
{
    Pacjent->setEnabled(DrukujPacjenta->isChecked());
    Lekarz->setEnabled(DrukujLekarza->isChecked());
    Refundator->setEnabled(DrukujRefundatora->isChecked());
    Wojewodztwo->setEnabled(DrukujWojewodztwo->isChecked());
}

// Copies the form into params first and talks to the device only afterwards. The amounts go over
// as the text the user typed, without being parsed or compared with the grid here.
void TPrescriptionEvaluationView::ButtonSendClick()
{
    TPrescriptionEvaluation params;
    // Each flag travels beside its text. The person's text is copied below even when the flag is
    // false, so the flag alone tells the command builder that the line is unwanted.
    params.DrukujPacjenta = DrukujPacjenta->isChecked();
    params.DrukujLekarza = DrukujLekarza->isChecked();
    params.DrukujRefundatora = DrukujRefundatora->isChecked();
    params.DrukujWojewodztwo = DrukujWojewodztwo->isChecked();
    params.Recepta = Recepta->text();
    params.Numer = Numer->text();
    params.Wartosc = Wartosc->text();
    params.WartoscDoLimitu = WartoscDoLimitu->text();
    params.OplataDoLimitu = OplataDoLimitu->text();
    params.Refundacja = Refundacja->text();
    params.Oplata = Oplata->text();
    params.Pacjent = Pacjent->text();
    params.Lekarz = Lekarz->text();
    params.Refundator = Refundator->text();
    params.Wojewodztwo = Wojewodztwo->text();
    // Begins after the heading row. A row with text in at least one cell is kept whole, blanks
    // included, so that every cell holds its column position. Wholly blank rows are dropped and
    // the others close up: with rows 1, 2 and 5 filled, params.Rows has three entries.
    for (int row = Drugs->FixedRows(); row < Drugs->RowCount(); ++row) {
        QStringList cells;
        bool filled = false;
        for (int column = 0; column < Drugs->ColCount(); ++column) {
            cells << Drugs->Cells(column, row);
            filled = filled || !cells.back().isEmpty();
        }
        if (filled)
            params.Rows << cells;
    }
    // The lambda borrows params by reference, so it has to finish before this method returns and
    // must not be stored for later.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command
            = Protocol::Commands::Pharmacy::BuildPrescriptionEvaluationCommand(params, session.OutputCodePage());
        // The framing check stands between building and executing, so that a command it refuses is
        // not passed to the session.
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TPrescriptionEvaluationView::ArrangeControls()
{
    // A resize can arrive while the constructor is still creating controls; without this test the
    // lines below would dereference null pointers.
    if (!ButtonSend)
        return;
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Recepta, Numer }, { ReceptaLabel, NumerLabel });
    DrugsLabel->setGeometry(8, 64, qMax(0, width() - 16), DrugsLabel->height());
    // The grid fills the space between y = 81 and 158 above the bottom edge: a view 400 high gives
    // it 400 - 158 - 81 = 161. At a height of 239 or less it gets 0 instead of a negative size.
    // The 158 leaves 8 above the 150 passed for the upper band, so the two numbers have to move
    // together.
    Drugs->setGeometry(8, 81, qMax(0, width() - 16), qMax(0, height() - 158 - 81));
    LayOutBand(*this, 150, 132, { Wartosc, WartoscDoLimitu, OplataDoLimitu, Oplata, Refundacja },
        { WartoscLabel, WartoscDoLimituLabel, OplataDoLimituLabel, OplataLabel, RefundacjaLabel });
    LayOutBand(*this, 102, 82, { Pacjent, Lekarz, Refundator, Wojewodztwo },
        { DrukujPacjenta, DrukujLekarza, DrukujRefundatora, DrukujWojewodztwo });
}
