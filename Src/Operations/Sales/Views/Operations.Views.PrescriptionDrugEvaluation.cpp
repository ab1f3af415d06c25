/*
 * Gathers the valuation of a compounded drug, its components and a set of optional printed fields,
 * and sends them as one command. Each optional field is an edit paired with a check box, and the
 * edit is enabled while its box is ticked. The first protocol entry keeps all boxes but the
 * margin's ticked, a rule applied both when the protocol changes and when a box is toggled. Both
 * paths end in EnableEdits, which brings the edits in line with the boxes. Loading a saved state
 * goes through the same rule by way of AfterLoadState.
 */
#include "Operations.Views.PrescriptionDrugEvaluation.h"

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
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

using App::ExceptionGuard::Slot;
using Operations::Views::BottomBands::LayOutBand;

namespace {

// Indexes into the Protocol combo, whose items have to keep this order. Index 1 needs no name, as
// no code here treats it apart.
constexpr int PrescriptionOrvantaForm = 0;
constexpr int SecondVersion = 2;
constexpr int DrugNameColumn = 0;

// Sample components: data, not translated.
constexpr std::array<std::array<const char*, 3>, 5> PrescriptionDrugSampleRows = { {
    { "Ac. hydr. dil.", "3g", "0.02" },
    { "Pepsinum", "5g", "0.20" },
    { "Tr. amarae", "5g", "0.18" },
    { "Sir. simpl.", "20g", "0.03" },
    { "Aqua dest.", "167g", "0.01" },
} };

} // namespace

TPrescriptionDrugEvaluationView::TPrescriptionDrugEvaluationView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Wycena leku recepturowego")))
{
    // Stores both new controls through the reference parameters; the label is named after the
    // edit, so "Tax" gives "TaxLabel".
    const auto field
        = [this](QLabel*& label, QLineEdit*& edit, const char* name, const char* caption, const QString& text) {
              label = AddLabel(QLatin1String(name) + QStringLiteral("Label"), QString::fromUtf8(caption));
              edit = AddEdit(QLatin1String(name), text);
          };
    // Like field, but with a check box in the label's place that switches the edit on and off.
    const auto boxed = [this](QCheckBox*& box, QLineEdit*& edit, const char* boxName, const char* caption,
                           const char* name, const QString& text) {
        box = AddCheck(QLatin1String(boxName), QString::fromUtf8(caption));
        // Ticked before the signal is connected. Otherwise this would run CheckBoxClick and so
        // EnableEdits while the later boxes and edits are still null.
        box->setChecked(true);
        edit = AddEdit(QLatin1String(name), text);
        // A copy of the pointer for the slot to keep, since the parameter box is a reference that
        // ends with this call.
        QCheckBox* clicked = box;
        connect(box, &QCheckBox::toggled, this, Slot([this, clicked] { CheckBoxClick(clicked); }));
    };
    ProtocolLabel = AddLabel(QStringLiteral("ProtocolLabel"), QString::fromUtf8(TRANSLATABLE("Wersja protokołu")));
    Protocol = AddCombo(QStringLiteral("Protocol"),
        { QStringLiteral("ORVANTA"), QString::fromUtf8(TRANSLATABLE("ORVANTA ZGODNY - wersja 1")),
            QString::fromUtf8(TRANSLATABLE("ORVANTA ZGODNY - wersja 2")) },
        SecondVersion);
    ComponentsGridLabel
        = AddLabel(QStringLiteral("ComponentsGridLabel"), QString::fromUtf8(TRANSLATABLE("Dane składników")));
    // One row more than the components for the heading; the samples therefore go to row + 1.
    ComponentsGrid = AddGrid(QStringLiteral("ComponentsGrid"), ComponentRows + 1, 3, 90);
    ComponentsGrid->SetCells(0, 0, QString::fromUtf8(TRANSLATABLE("Nazwa")));
    ComponentsGrid->SetCells(1, 0, QString::fromUtf8(TRANSLATABLE("Ilość")));
    ComponentsGrid->SetCells(2, 0, QString::fromUtf8(TRANSLATABLE("Cena")));
    for (int row = 0; row < int(PrescriptionDrugSampleRows.size()); ++row)
        for (int column = 0; column < 3; ++column)
            ComponentsGrid->SetCells(column, row + 1, QString::fromUtf8(PrescriptionDrugSampleRows[row][column]));
    // The name column is fitted again on each resize, while the quantity and price columns keep
    // the width ArrangeControls gives them.
    OnResized(ComponentsGrid->viewport(), [this] { FitColumn(ComponentsGrid, 0, 40); });
    field(NazwaLabel, Nazwa, "Nazwa", TRANSLATABLE("Nazwa"), QStringLiteral("Mixt. pepsini"));
    field(ReceptaLabel, Recepta, "Recepta", TRANSLATABLE("Recepta"), QStringLiteral("RP"));
    field(IloscLabel, Ilosc, "Ilosc", TRANSLATABLE("Ilość"), QStringLiteral("200g"));
    field(WartoscLabel, Wartosc, "Wartosc", TRANSLATABLE("Wartość"), QStringLiteral("4.23"));
    field(PTULabel, PTU, "PTU", "PTU", QStringLiteral("A"));
    field(TaxLabel, Tax, "Tax", TRANSLATABLE("Stawka"), QStringLiteral("22%"));
    field(VATLabel, VAT, "VAT", TRANSLATABLE("Kwota PTU"), QStringLiteral("0.93"));
    field(TaxaLaborumLabel, TaxaLaborum, "TaxaLaborum", TRANSLATABLE("Taxa laborum"), QStringLiteral("2.12"));
    field(OplataLabel, Oplata, "Oplata", TRANSLATABLE("Opłata"), QStringLiteral("5.00"));
    boxed(DrukujMarze, Marza, "DrukujMarze", TRANSLATABLE("Marża"), "Marza", QStringLiteral("2.00"));
    boxed(
        DrukujPacjenta, Pacjent, "DrukujPacjenta", TRANSLATABLE("Pacjent"), "Pacjent", QStringLiteral("Jan Kowalski"));
    boxed(DrukujLekarza, Lekarz, "DrukujLekarza", TRANSLATABLE("Lekarz"), "Lekarz", QStringLiteral("Anna Nowak"));
    boxed(DrukujRefundatora, Refundator, "DrukujRefundatora", TRANSLATABLE("Refundator"), "Refundator",
        QStringLiteral("17B"));
    boxed(DrukujWojewodztwo, Wojewodztwo, "DrukujWojewodztwo", TRANSLATABLE("Województwo"), "Wojewodztwo",
        QString::fromUtf8("małopolskie"));
    boxed(DrukujPrzyjal, Przyjal, "DrukujPrzyjal", TRANSLATABLE("Przyjął"), "Przyjal", QStringLiteral("Nowak"));
    boxed(DrukujZestawil, Zestawil, "DrukujZestawil", TRANSLATABLE("Zestawił"), "Zestawil", QStringLiteral("Kowalski"));
    boxed(DrukujWydal, Wydal, "DrukujWydal", TRANSLATABLE("Wydał"), "Wydal", QStringLiteral("Nowak"));
    ButtonSend = AddButton(
        QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite"));
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ProtocolChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // Ends in EnableEdits, which uses all eight boxes and edits, so it can't run before they have
    // been created.
    ProtocolChange();
}

void TPrescriptionDrugEvaluationView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TPrescriptionDrugEvaluationView::SaveState()
{
    // Erasing goes first, so that it can't take away what the two saves write.
    EraseSavedState();
    TSalesView::SaveState();
    SaveGridState(ComponentsGrid, QStringLiteral("G"));
}

void TPrescriptionDrugEvaluationView::LoadState()
{
    TSalesView::LoadState();
    // The same "G" as in SaveState, or the saved cells wouldn't be found.
    LoadGridState(ComponentsGrid, QStringLiteral("G"));
}

void TPrescriptionDrugEvaluationView::AfterLoadState()
{
    // Restoring the combo doesn't emit activated, so the protocol's rule is applied here. A state
    // loaded with the first protocol and an unticked patient box ends with that box ticked.
    ProtocolChange();
}

// The boxes that the first protocol forces on. DrukujMarze is left out on purpose, as the margin
// stays optional there; a new forced box has to be added here.
QList<QCheckBox*> TPrescriptionDrugEvaluationView::PersonBoxes() const
{
    return { DrukujPacjenta, DrukujLekarza, DrukujRefundatora, DrukujWojewodztwo, DrukujPrzyjal, DrukujZestawil,
        DrukujWydal };
}

// Going to the first protocol ticks the seven boxes. Going back to another one leaves them ticked,
// as their earlier state isn't kept.
void TPrescriptionDrugEvaluationView::ProtocolChange()
{
    if (Protocol->currentIndex() == PrescriptionOrvantaForm)
        for (QCheckBox* box : PersonBoxes())
            box->setChecked(true);
    // Still needed after the loop: setChecked emits toggled when the state changes, so boxes
    // already ticked trigger no update, and the other protocols skip the loop.
    EnableEdits();
}

// Under the first protocol, unticking a box such as DrukujLekarza is undone at once. Ticking it
// again emits toggled and enters this method a second time; there the box is already ticked,
// setChecked changes nothing and the recursion ends.
void TPrescriptionDrugEvaluationView::CheckBoxClick(QCheckBox* clicked)
{
    // The printer's own form prints every line but the margin's.
    if (Protocol->currentIndex() == PrescriptionOrvantaForm && clicked != DrukujMarze)
        clicked->setChecked(true);
    EnableEdits();
}

// Disabling an edit leaves its text in place, so ticking the box again brings the old value back.
void TPrescriptionDrugEvaluationView::EnableEdits()
{
    Marza->setEnabled(DrukujMarze->isChecked());
    Pacjent->setEnabled(DrukujPacjenta->isChecked());
    Lekarz->setEnabled(DrukujLekarza->isChecked());
    Refundator->setEnabled(DrukujRefundatora->isChecked());
    Wojewodztwo->setEnabled(DrukujWojewodztwo->isChecked());
    Przyjal->setEnabled(DrukujPrzyjal->isChecked());
    Zestawil->setEnabled(DrukujZestawil->isChecked());
    Wydal->setEnabled(DrukujWydal->isChecked());
}

// Copies the form into params and sends it. The optional texts are copied even when their box is
// unticked; the Drukuj flags travel beside them to tell the command builder which are wanted.
void TPrescriptionDrugEvaluationView::ButtonSendClick()
{
    TPrescriptionDrugEvaluation params;
    params.ProtocolIndex = Protocol->currentIndex();
    params.DrukujMarze = DrukujMarze->isChecked();
    params.DrukujPacjenta = DrukujPacjenta->isChecked();
    params.DrukujLekarza = DrukujLekarza->isChecked();
    params.DrukujRefundatora = DrukujRefundatora->isChecked();
    params.DrukujWojewodztwo = DrukujWojewodztwo->isChecked();
    params.DrukujPrzyjal = DrukujPrzyjal->isChecked();
    params.DrukujZestawil = DrukujZestawil->isChecked();
    params.DrukujWydal = DrukujWydal->isChecked();
    params.Nazwa = Nazwa->text();
    params.Recepta = Recepta->text();
    params.Ilosc = Ilosc->text();
    params.Przyjal = Przyjal->text();
    params.Zestawil = Zestawil->text();
    params.Wydal = Wydal->text();
    params.PTU = PTU->text();
    params.Tax = Tax->text();
    params.VAT = VAT->text();
    params.Wartosc = Wartosc->text();
    params.TaxaLaborum = TaxaLaborum->text();
    params.Oplata = Oplata->text();
    params.Marza = Marza->text();
    params.Pacjent = Pacjent->text();
    params.Lekarz = Lekarz->text();
    params.Refundator = Refundator->text();
    params.Wojewodztwo = Wojewodztwo->text();
    // Rows without a name are skipped, not taken as the end: with rows 1 and 3 filled, two
    // components are sent, in grid order. A row with a quantity or price but no name is left out.
    for (int row = ComponentsGrid->FixedRows(); row < ComponentsGrid->RowCount(); ++row)
        if (!ComponentsGrid->Cells(DrugNameColumn, row).isEmpty())
            params.Components << QStringList { ComponentsGrid->Cells(0, row), ComponentsGrid->Cells(1, row),
                ComponentsGrid->Cells(2, row) };
    // The command is built in here because it needs the session's output code page, and it is
    // checked before it is executed.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command
            = Protocol::Commands::Pharmacy::BuildPrescriptionDrugEvaluationCommand(params, session.OutputCodePage());
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TPrescriptionDrugEvaluationView::ArrangeControls()
{
    // ButtonSend is created last in the constructor, so a layout that comes before it would meet
    // controls that are still null.
    if (!ButtonSend)
        return;
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { Protocol }, { ProtocolLabel });
    // Narrow, but as wide as its longest item (a translated one, too) needs.
    Protocol->resize(qMin(Protocol->width(), qMax(220, Protocol->sizeHint().width())), Protocol->height());
    // Follows the combo's final width, so it comes after the resize above.
    ProtocolLabel->resize(Protocol->width(), ProtocolLabel->height());
    ComponentsGridLabel->setGeometry(8, 64, qMax(0, width() - 16), ComponentsGridLabel->height());
    // The grid takes the height that changes with the view, leaving 308 pixels below it for the
    // bands. In a view 600 high it is 600 - 308 - 81 = 211 pixels high and ends at 292; in a very
    // low one it shrinks to 0.
    ComponentsGrid->setGeometry(8, 81, qMax(0, width() - 16), qMax(0, height() - 308 - 81));
    ComponentsGrid->setColumnWidth(1, 90);
    ComponentsGrid->setColumnWidth(2, 90);
    // Fitted after columns 1 and 2 have their widths, as the name column takes the room they
    // leave.
    FitColumn(ComponentsGrid, 0, 40);
    // In each band the edits and their captions are matched by position, so both lists need the
    // same order and length.
    LayOutBand(
        *this, 300, 282, { Nazwa, Recepta, Ilosc, Wartosc }, { NazwaLabel, ReceptaLabel, IloscLabel, WartoscLabel });
    LayOutBand(*this, 252, 232, { PTU, Tax, VAT, TaxaLaborum }, { PTULabel, TaxLabel, VATLabel, TaxaLaborumLabel });
    // Oplata has a plain label; from Marza on, the check boxes stand where the captions would.
    LayOutBand(*this, 202, 182, { Oplata, Marza, Pacjent, Lekarz },
        { OplataLabel, DrukujMarze, DrukujPacjenta, DrukujLekarza });
    LayOutBand(*this, 152, 132, { Refundator, Wojewodztwo, Przyjal, Zestawil },
        { DrukujRefundatora, DrukujWojewodztwo, DrukujPrzyjal, DrukujZestawil });
    LayOutBand(*this, 102, 82, { Wydal }, { DrukujWydal });
}
