/*
 * Collects the data of one drug's evaluation as plain text and sends it as a single pharmacy
 * command. The constructor builds the controls with sample values; CheckBoxClick keeps the five
 * optional amounts enabled or disabled to match their boxes, and runs after construction, after a
 * state load and on each toggle. ButtonSendClick copies the whole form into a TDrugEvaluation,
 * then builds, checks and executes the command while the button is disabled.
 */
#include "Operations.Views.DrugEvaluation.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Pharmacy.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.Language.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

// Controls are created in the order in which ArrangeControls places them, which matters because
// Qt's default tab order follows creation. ButtonSend comes last, since ArrangeControls takes it
// as the sign that all the others exist.
TDrugEvaluationView::TDrugEvaluationView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Wycena leku")))
{
    // Makes a captioned edit and stores both pointers in the members passed by reference. The
    // label's object name is derived from the edit's: "Nazwa" gives "NazwaLabel". Names are read
    // as Latin-1 but captions as UTF-8, so Polish letters belong only in captions.
    const auto field
        = [this](QLabel*& label, QLineEdit*& edit, const char* name, const char* caption, const QString& text) {
              label = AddLabel(QLatin1String(name) + QStringLiteral("Label"), QString::fromUtf8(caption));
              edit = AddEdit(QLatin1String(name), text);
          };
    // Like field, but a check box takes the place of the label. Its handler touches all five
    // pairs, so no box may be toggled until the last pair has been created.
    const auto boxed = [this](QCheckBox*& box, QLineEdit*& edit, const char* boxName, const char* caption,
                           const char* name, const QString& text) {
        box = AddCheck(QLatin1String(boxName), QString::fromUtf8(caption));
        edit = AddEdit(QLatin1String(name), text);
        connect(box, &QCheckBox::toggled, this, Slot([this] { CheckBoxClick(); }));
    };
    field(NazwaLabel, Nazwa, "Nazwa", TRANSLATABLE("Nazwa"), QStringLiteral("Relifex"));
    field(PostacDawkaLabel, PostacDawka, "PostacDawka", TRANSLATABLE("Postać / dawka"),
        QStringLiteral("tabl.powl. 0.5 g"));
    field(OpakowanieLabel, Opakowanie, "Opakowanie", TRANSLATABLE("Opakowanie"), QStringLiteral("20 szt"));
    field(OplataLabel, Oplata, "Oplata", TRANSLATABLE("Opłata"), QStringLiteral("11.23"));
    field(IloscLabel, Ilosc, "Ilosc", TRANSLATABLE("Ilość"), QStringLiteral("1"));
    field(CenaLabel, Cena, "Cena", TRANSLATABLE("Cena"), QStringLiteral("29.99"));
    field(PTULabel, PTU, "PTU", "PTU", QStringLiteral("B"));
    field(VATLabel, VAT, "VAT", TRANSLATABLE("Kwota PTU"), QStringLiteral("2.10"));
    field(WartoscLabel, Wartosc, "Wartosc", TRANSLATABLE("Wartość"), QStringLiteral("29.99"));
    field(PlatneLabel, Platne, "Platne", TRANSLATABLE("Płatne"), QString::fromUtf8("Gotówka"));
    // A sample of what the printer prints there, not a word of the program.
    UI::Language::KeepAsWritten(Platne);
    field(KasaNrLabel, KasaNr, "KasaNr", TRANSLATABLE("Numer kasy"), QStringLiteral("1"));
    field(WydalLabel, Wydal, "Wydal", TRANSLATABLE("Wydał"), QStringLiteral("Nowak"));
    // The day is taken once, when the view is built; a view left open past midnight keeps the
    // earlier one. It is sent as typed, without being parsed here.
    field(DataLabel, Data, "Data", TRANSLATABLE("Data"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    field(ReceptaLabel, Recepta, "Recepta", TRANSLATABLE("Recepta"), QStringLiteral("Rp. U30"));
    field(PacjentLabel, Pacjent, "Pacjent", TRANSLATABLE("Pacjent"), QStringLiteral("Jan Kowalski"));
    field(LekarzLabel, Lekarz, "Lekarz", TRANSLATABLE("Lekarz"), QStringLiteral("Anna Nowak"));
    boxed(NieDrukujLimit, Limit, "NieDrukujLimit", TRANSLATABLE("Limit"), "Limit", QStringLiteral("26.80"));
    boxed(NieDrukujPonadLimit, PonadLimit, "NieDrukujPonadLimit", TRANSLATABLE("Ponad limit"), "PonadLimit",
        QStringLiteral("3.19"));
    boxed(NieDrukujOplataPodst, OplataPodst, "NieDrukujOplataPodst", TRANSLATABLE("Opłata podst."), "OplataPodst",
        QStringLiteral("11.23"));
    boxed(NieDrukujDoplata, Doplata, "NieDrukujDoplata", TRANSLATABLE("Dopłata"), "Doplata", QStringLiteral("3.19"));
    boxed(NieDrukujRefundacja, Refundacja, "NieDrukujRefundacja", TRANSLATABLE("Refundacja"), "Refundacja",
        QStringLiteral("18.76"));
    field(
        RefundacjaOpisLabel, RefundacjaOpis, "RefundacjaOpis", TRANSLATABLE("Refundacja (opis)"), QStringLiteral("R3"));
    field(RefundatorLabel, Refundator, "Refundator", TRANSLATABLE("Refundator"), QStringLiteral("KCh:17"));
    field(WojewodztwoLabel, Wojewodztwo, "Wojewodztwo", TRANSLATABLE("Województwo"), QStringLiteral("malopolskie"));
    field(IloscLekospisLabel, IloscLekospis, "IloscLekospis", TRANSLATABLE("Ilość (lekospis)"), QString());
    TrybPracyObcinaczaLabel
        = AddLabel(QStringLiteral("TrybPracyObcinaczaLabel"), QString::fromUtf8(TRANSLATABLE("Zakończenie")));
    // The position of the chosen entry, 0 to 2, is what goes into the command parameters, so
    // reordering these texts would change what is requested.
    TrybPracyObcinacza = AddCombo(QStringLiteral("TrybPracyObcinacza"),
        { QString::fromUtf8(TRANSLATABLE("Z całkowitym odcięciem")), QString::fromUtf8(TRANSLATABLE("Bez odcięcia")),
            QString::fromUtf8(TRANSLATABLE("Z częściowym odcięciem")) },
        0);
    ButtonSend = AddButton(
        QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite"));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // No box has been toggled yet, so the edits are matched to the boxes here for the first time.
    CheckBoxClick();
}

// Only sending is blocked; the fields can still be filled in while the button is disabled.
void TDrugEvaluationView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

// QCheckBox emits toggled only when its state really changes, so the edits are matched again
// explicitly after a load. Repeating this is harmless, as it depends on the boxes alone.
void TDrugEvaluationView::AfterLoadState()
{
    CheckBoxClick();
}

// Disabling an edit does not clear it: with its box unchecked, Limit still holds "26.80", and
// ButtonSendClick still reads it.
void TDrugEvaluationView::CheckBoxClick()
{
    Limit->setEnabled(NieDrukujLimit->isChecked());
    PonadLimit->setEnabled(NieDrukujPonadLimit->isChecked());
    OplataPodst->setEnabled(NieDrukujOplataPodst->isChecked());
    Doplata->setEnabled(NieDrukujDoplata->isChecked());
    Refundacja->setEnabled(NieDrukujRefundacja->isChecked());
}

// Copies every field as typed: amounts stay strings, and neither their format nor an empty field
// is checked here. The form is read before the busy section starts, so the command is built from
// that one snapshot.
void TDrugEvaluationView::ButtonSendClick()
{
    TDrugEvaluation params;
    params.CutterModeIndex = TrybPracyObcinacza->currentIndex();
    params.SkipLimit = NieDrukujLimit->isChecked();
    params.SkipOverLimit = NieDrukujPonadLimit->isChecked();
    params.SkipBaseCharge = NieDrukujOplataPodst->isChecked();
    params.SkipSurcharge = NieDrukujDoplata->isChecked();
    params.SkipRefund = NieDrukujRefundacja->isChecked();
    params.Nazwa = Nazwa->text();
    params.PostacDawka = PostacDawka->text();
    params.Opakowanie = Opakowanie->text();
    params.PTU = PTU->text();
    params.Ilosc = Ilosc->text();
    params.KasaNr = KasaNr->text();
    params.Platne = Platne->text();
    params.Recepta = Recepta->text();
    params.RefundacjaOpis = RefundacjaOpis->text();
    params.Wydal = Wydal->text();
    params.Data = Data->text();
    params.IloscLekospis = IloscLekospis->text();
    params.Pacjent = Pacjent->text();
    params.Lekarz = Lekarz->text();
    params.Refundator = Refundator->text();
    params.Wojewodztwo = Wojewodztwo->text();
    params.Wartosc = Wartosc->text();
    params.Cena = Cena->text();
    params.VAT = VAT->text();
    params.Oplata = Oplata->text();
    // Read whether or not their edits are enabled; the flags above travel beside the amounts and
    // do not replace them.
    params.Limit = Limit->text();
    params.PonadLimit = PonadLimit->text();
    params.Doplata = Doplata->text();
    params.OplataPodst = OplataPodst->text();
    params.Refundacja = Refundacja->text();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // Built inside the busy section because the encoding depends on the session's output code
        // page.
        const QByteArray command
            = Protocol::Commands::Pharmacy::BuildDrugEvaluationCommand(params, session.OutputCodePage());
        // Comes before ExecuteChecked so that a command failing the check with an exception is not
        // sent.
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TDrugEvaluationView::ArrangeControls()
{
    // A layout can be asked for while the constructor is still adding controls. ButtonSend is
    // created last, so once it is set every pointer used below is valid.
    if (!ButtonSend)
        return;
    LayOutButtons({ ButtonSend });
    // Rows are 42 apart: 22, 64, 106 and so on to 274, so a further row would go at 316. In each
    // call the second list captions the first by position, so both must keep the same order and
    // length.
    LayOutRow(
        22, { Nazwa, PostacDawka, Opakowanie, Oplata }, { NazwaLabel, PostacDawkaLabel, OpakowanieLabel, OplataLabel });
    LayOutRow(64, { Ilosc, Cena, PTU, VAT, Wartosc }, { IloscLabel, CenaLabel, PTULabel, VATLabel, WartoscLabel });
    LayOutRow(106, { Platne, KasaNr, Wydal, Data }, { PlatneLabel, KasaNrLabel, WydalLabel, DataLabel });
    LayOutRow(148, { Recepta, Pacjent, Lekarz }, { ReceptaLabel, PacjentLabel, LekarzLabel });
    // Here the check boxes stand where other rows have labels.
    LayOutRow(190, { Limit, PonadLimit, OplataPodst, Doplata },
        { NieDrukujLimit, NieDrukujPonadLimit, NieDrukujOplataPodst, NieDrukujDoplata });
    LayOutRow(232, { Refundacja, RefundacjaOpis, Refundator, Wojewodztwo },
        { NieDrukujRefundacja, RefundacjaOpisLabel, RefundatorLabel, WojewodztwoLabel });
    LayOutRow(274, { IloscLekospis, TrybPracyObcinacza }, { IloscLekospisLabel, TrybPracyObcinaczaLabel });
}
