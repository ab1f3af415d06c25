/*
 * Collects a list of drugs from a grid, together with totals and personal data, and sends them as
 * one pharmacy command in either of two protocol forms. ProtocolChange decides which controls the
 * chosen form uses and ends in CheckBoxClick, which matches the optional edits to their boxes.
 * Both run after construction and after a state load, so the enabled states are derived again and
 * not taken from the saved data. ButtonSendClick gathers the fields and the named grid rows, then
 * builds, checks and executes the command.
 */
#include "Operations.Views.DrugListEvaluation.h"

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

// These are positions in the Protocol combo, so they must follow the order of its entries.
constexpr int OrvantaForm = 0;
constexpr int CompatibleForm = 1;
// Index of "Nazwa" in Headings. A grid row whose cell in this column is empty is not sent.
constexpr int NameColumn = 1;

// This order is both the grid's column order and the order of the cells in each row handed to the
// command builder. SampleRows follows it too, so a new column has to be added in both tables.
constexpr std::array<const char*, 12> Headings = {
    TRANSLATABLE("Recepta"),
    TRANSLATABLE("Nazwa"),
    TRANSLATABLE("Postać, dawka"),
    TRANSLATABLE("Opakowanie"),
    TRANSLATABLE("Ilość"),
    TRANSLATABLE("Cena"),
    "VAT",
    TRANSLATABLE("Wartość"),
    TRANSLATABLE("Refundacja"),
    TRANSLATABLE("Limit"),
    TRANSLATABLE("Wartość limitu"),
    TRANSLATABLE("Zapłata"),
};

// Sample drugs: data, not translated.
constexpr std::array<std::array<const char*, 12>, 3> SampleRows = { {
    { "Rp. 100%", "Acard", "tabl. 0.075g", "30 szt", "2.000 op", "3.89", "22%", "7.78", "0.00", "", "7.78", "7.78" },
    { "Rp. R", "Atenplol", "tabl. 0.025g", "60 szt", "1.000 op", "3.73", "7%", "3.73", "1.23", "3.73", "3.73", "3.73" },
    { "Rp. U50", "Lipanor", "100 mg", "30 kaps", "1.000 op", "32.96", "0%", "32.96", "15.12", "30.24", "32.96",
        "32.96" },
} };

} // namespace

// Fills the form with matching samples: the values 7.78, 3.73 and 32.96 add up to 44.47, the
// refunds 0.00, 1.23 and 15.12 to 16.35, and the difference is 28.12. Nothing recalculates these
// totals when the grid is edited.
TDrugListEvaluationView::TDrugListEvaluationView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Wycena listy leków")))
{
    const auto field
        = [this](QLabel*& label, QLineEdit*& edit, const char* name, const char* caption, const QString& text) {
              label = AddLabel(QLatin1String(name) + QStringLiteral("Label"), QString::fromUtf8(caption));
              edit = AddEdit(QLatin1String(name), text);
          };
    // Makes an optional edit with a check box as its caption. The box is checked before any
    // handler is connected, so CheckBoxClick cannot run while some of its edits are still null.
    const auto boxed = [this](QCheckBox*& box, QLineEdit*& edit, const char* boxName, const char* caption,
                           const char* name, const QString& text) {
        box = AddCheck(QLatin1String(boxName), QString::fromUtf8(caption));
        box->setChecked(true);
        edit = AddEdit(QLatin1String(name), text);
    };
    ProtocolLabel = AddLabel(QStringLiteral("ProtocolLabel"), QString::fromUtf8(TRANSLATABLE("Wersja protokołu")));
    Protocol = AddCombo(QStringLiteral("Protocol"),
        { QStringLiteral("ORVANTA"), QString::fromUtf8(TRANSLATABLE("ORVANTA ZGODNY")) }, CompatibleForm);
    DrukujRefundacje
        = AddCheck(QStringLiteral("DrukujRefundacje"), QString::fromUtf8(TRANSLATABLE("Drukuj refundację")));
    DrukujRefundacje->setChecked(true);
    DrukujLimit = AddCheck(QStringLiteral("DrukujLimit"), QString::fromUtf8(TRANSLATABLE("Drukuj limit")));
    DrukujLimit->setChecked(true);
    DrugListLabel = AddLabel(QStringLiteral("DrugListLabel"), QString::fromUtf8(TRANSLATABLE("Dane leków")));
    // One row more than DrugRows, because row 0 holds the headings.
    DrugList = AddGrid(QStringLiteral("DrugList"), DrugRows + 1, int(Headings.size()), 80);
    for (int column = 0; column < int(Headings.size()); ++column)
        DrugList->SetCells(column, 0, QString::fromUtf8(Headings[column]));
    // Samples are shifted down past the headings: SampleRows[0], "Acard", lands in grid row 1.
    // DrugRows must be at least 3 for all of them to fit.
    for (int row = 0; row < int(SampleRows.size()); ++row)
        for (int column = 0; column < int(Headings.size()); ++column)
            DrugList->SetCells(column, row + 1, QString::fromUtf8(SampleRows[row][column]));
    field(ReceptaLabel, Recepta, "Recepta", TRANSLATABLE("Recepta"), QStringLiteral("Rp. 100%"));
    field(NumerLabel, Numer, "Numer", TRANSLATABLE("Numer"), QStringLiteral("123/02"));
    field(WartoscDoLimituLabel, WartoscDoLimitu, "WartoscDoLimitu", TRANSLATABLE("Wartość do limitu"),
        QStringLiteral("44.47"));
    field(ZaplataDoLimituLabel, ZaplataDoLimitu, "ZaplataDoLimitu", TRANSLATABLE("Zapłata do limitu"),
        QStringLiteral("44.47"));
    field(WartoscLabel, Wartosc, "Wartosc", TRANSLATABLE("Wartość"), QStringLiteral("44.47"));
    field(RefundacjaLabel, Refundacja, "Refundacja", TRANSLATABLE("Refundacja"), QStringLiteral("16.35"));
    boxed(DrukujDoplate, Doplata, "DrukujDoplate", TRANSLATABLE("Dopłata"), "Doplata", QStringLiteral("28.12"));
    field(OplataLabel, Oplata, "Oplata", TRANSLATABLE("Opłata"), QStringLiteral("28.12"));
    boxed(DrukujMarze, Marza, "DrukujMarze", TRANSLATABLE("Marża"), "Marza", QStringLiteral("25"));
    boxed(DrukujTaxaLaborum, TaxaLaborum, "DrukujTaxaLaborum", TRANSLATABLE("Taxa laborum"), "TaxaLaborum",
        QStringLiteral("2.12"));
    boxed(DrukujRefundatora, Refundator, "DrukujRefundatora", TRANSLATABLE("Refundator"), "Refundator",
        QStringLiteral("MKCh"));
    boxed(DrukujWojewodztwo, Wojewodztwo, "DrukujWojewodztwo", TRANSLATABLE("Województwo"), "Wojewodztwo",
        QString::fromUtf8("małopolskie"));
    boxed(
        DrukujPacjenta, Pacjent, "DrukujPacjenta", TRANSLATABLE("Pacjent"), "Pacjent", QStringLiteral("Jan Kowalski"));
    boxed(DrukujLekarza, Lekarz, "DrukujLekarza", TRANSLATABLE("Lekarz"), "Lekarz", QStringLiteral("Anna Nowak"));
    field(KasaLabel, Kasa, "Kasa", TRANSLATABLE("Kasa"), QStringLiteral("Kasa 1"));
    field(WydalLabel, Wydal, "Wydal", TRANSLATABLE("Wydał"), QStringLiteral("Nowak"));
    ButtonSend = AddButton(
        QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite"));
    // Connected only now that all seven edits exist. DrukujRefundacje and DrukujLimit are left out
    // because no edit depends on them.
    for (QCheckBox* box : { DrukujDoplate, DrukujMarze, DrukujTaxaLaborum, DrukujRefundatora, DrukujWojewodztwo,
             DrukujPacjenta, DrukujLekarza })
        connect(box, &QCheckBox::toggled, this, Slot([this] { CheckBoxClick(); }));
    // QComboBox emits activated only for a choice made by the user; a change made by code has to
    // be followed by a direct call to ProtocolChange.
    connect(Protocol, &QComboBox::activated, this, Slot([this] { ProtocolChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    ProtocolChange();
}

void TDrugListEvaluationView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

// The erase precedes both saves, since it would otherwise remove what they had stored. The grid is
// saved separately under the prefix "G", which LoadState must use as well.
void TDrugListEvaluationView::SaveState()
{
    EraseSavedState();
    TSalesView::SaveState();
    SaveGridState(DrugList, QStringLiteral("G"));
}

void TDrugListEvaluationView::LoadState()
{
    TSalesView::LoadState();
    LoadGridState(DrugList, QStringLiteral("G"));
}

// Restoring the combo from code does not emit activated, so the controls are matched to the loaded
// form here.
void TDrugListEvaluationView::AfterLoadState()
{
    ProtocolChange();
}

// Switching forms does not keep a cleared box: uncheck DrukujLekarza, choose ORVANTA and then
// ORVANTA ZGODNY again, and it is checked. The enabled states must be set before the last loop,
// which reads them to find the boxes to check.
void TDrugListEvaluationView::ProtocolChange()
{
    const bool orvanta = Protocol->currentIndex() == OrvantaForm;
    const bool compatible = Protocol->currentIndex() == CompatibleForm;
    for (QWidget* control : QList<QWidget*> { Numer, WartoscDoLimitu, ZaplataDoLimitu, NumerLabel, WartoscDoLimituLabel,
             ZaplataDoLimituLabel, DrukujRefundacje })
        control->setEnabled(orvanta);
    for (QCheckBox* box : { DrukujRefundatora, DrukujWojewodztwo, DrukujPacjenta, DrukujLekarza })
        box->setEnabled(compatible);
    // A box the form does not use prints its line.
    for (QCheckBox* box : { DrukujRefundacje, DrukujRefundatora, DrukujWojewodztwo, DrukujPacjenta, DrukujLekarza })
        if (!IsEnabledFlag(box))
            box->setChecked(true);
    // Called directly because setChecked emits nothing for a box that was already checked.
    CheckBoxClick();
}

// Looks only at the check marks, not at whether a box is enabled. In the ORVANTA form the four
// boxes it does not use are forced on, so their edits stay enabled.
void TDrugListEvaluationView::CheckBoxClick()
{
    Doplata->setEnabled(DrukujDoplate->isChecked());
    Marza->setEnabled(DrukujMarze->isChecked());
    TaxaLaborum->setEnabled(DrukujTaxaLaborum->isChecked());
    Refundator->setEnabled(DrukujRefundatora->isChecked());
    Wojewodztwo->setEnabled(DrukujWojewodztwo->isChecked());
    Pacjent->setEnabled(DrukujPacjenta->isChecked());
    Lekarz->setEnabled(DrukujLekarza->isChecked());
}

// Takes a snapshot of the form before the busy section. Texts are copied as typed, from disabled
// edits too, with the box states passed alongside as flags.
void TDrugListEvaluationView::ButtonSendClick()
{
    TDrugListEvaluation params;
    params.ProtocolIndex = Protocol->currentIndex();
    params.DrukujRefundacje = DrukujRefundacje->isChecked();
    params.DrukujLimit = DrukujLimit->isChecked();
    params.DrukujDoplate = DrukujDoplate->isChecked();
    params.DrukujMarze = DrukujMarze->isChecked();
    params.DrukujTaxaLaborum = DrukujTaxaLaborum->isChecked();
    params.DrukujPacjenta = DrukujPacjenta->isChecked();
    params.DrukujLekarza = DrukujLekarza->isChecked();
    params.DrukujRefundatora = DrukujRefundatora->isChecked();
    params.DrukujWojewodztwo = DrukujWojewodztwo->isChecked();
    params.Recepta = Recepta->text();
    params.Numer = Numer->text();
    params.WartoscDoLimitu = WartoscDoLimitu->text();
    params.ZaplataDoLimitu = ZaplataDoLimitu->text();
    params.Wartosc = Wartosc->text();
    params.Refundacja = Refundacja->text();
    params.Doplata = Doplata->text();
    params.Oplata = Oplata->text();
    params.Marza = Marza->text();
    params.TaxaLaborum = TaxaLaborum->text();
    params.Kasa = Kasa->text();
    params.Wydal = Wydal->text();
    params.Pacjent = Pacjent->text();
    params.Lekarz = Lekarz->text();
    params.Refundator = Refundator->text();
    params.Wojewodztwo = Wojewodztwo->text();
    // Starts below the heading row. If no row has a name, Rows stays empty and the command is
    // still built.
    for (int row = DrugList->FixedRows(); row < DrugList->RowCount(); ++row) {
        // Clearing the name is enough to leave a drug out: without "Atenplol", rows 1 and 3 are
        // sent. A name of one space is not empty and is sent.
        if (DrugList->Cells(NameColumn, row).isEmpty())
            continue;
        // Empty cells are kept so that positions hold: the "Acard" sample has no limit, yet its
        // "7.78" for the limit value stays at index 10.
        QStringList cells;
        for (int column = 0; column < DrugList->ColCount(); ++column)
            cells << DrugList->Cells(column, row);
        params.Rows << cells;
    }
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command
            = Protocol::Commands::Pharmacy::BuildDrugListEvaluationCommand(params, session.OutputCodePage());
        // A command that fails this check with an exception does not get as far as the device.
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TDrugListEvaluationView::ArrangeControls()
{
    // ButtonSend is the last control created, so this also covers all the others during
    // construction.
    if (!ButtonSend)
        return;
    LayOutButtons({ ButtonSend });
    // Must precede the loop below, which centres the boxes on the combo: with a combo 24 high and
    // a box 18 high, the box sits 3 below the combo's top.
    LayOutRow(22, { Protocol, DrukujRefundacje, DrukujLimit }, { ProtocolLabel });
    // The boxes stand level with the list, not with its label.
    for (QCheckBox* box : { DrukujRefundacje, DrukujLimit })
        box->move(box->x(), Protocol->y() + (Protocol->height() - box->height()) / 2);
    DrugListLabel->setGeometry(8, 64, qMax(0, width() - 16), DrugListLabel->height());
    // The list takes the height left between 81 at the top and 258 at the bottom: 261 in a view
    // 600 high, and 0 from 339 down, where the difference would turn negative.
    DrugList->setGeometry(8, 81, qMax(0, width() - 16), qMax(0, height() - 258 - 81));
    // The bands are placed from the bottom edge, so they keep their place there while the list
    // absorbs a change in height. The list's 258 leaves 8 above this band's 250; enlarging one
    // means enlarging the other.
    LayOutBand(*this, 250, 232, { Recepta, Numer, WartoscDoLimitu, ZaplataDoLimitu },
        { ReceptaLabel, NumerLabel, WartoscDoLimituLabel, ZaplataDoLimituLabel });
    LayOutBand(*this, 202, 182, { Wartosc, Refundacja, Doplata, Oplata, Marza },
        { WartoscLabel, RefundacjaLabel, DrukujDoplate, OplataLabel, DrukujMarze });
    LayOutBand(*this, 152, 132, { TaxaLaborum, Refundator, Wojewodztwo },
        { DrukujTaxaLaborum, DrukujRefundatora, DrukujWojewodztwo });
    LayOutBand(
        *this, 102, 82, { Pacjent, Lekarz, Kasa, Wydal }, { DrukujPacjenta, DrukujLekarza, KasaLabel, WydalLabel });
}
