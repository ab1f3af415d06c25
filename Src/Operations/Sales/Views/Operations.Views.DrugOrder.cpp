/*
 * Shows the order form, gathers its controls into one TDrugOrder when the send button is clicked,
 * and passes the command built from it to the device session. The constructor creates the
 * controls, connects their signals and applies the checkbox's state to the receipt number's edit;
 * AfterLoadState applies it again once saved values are back. Inside the busy section the order of
 * steps is fixed: build the command, check its framing, execute it.
 */
#include "Operations.Views.DrugOrder.h"

#include "App.ExceptionGuard.h"
#include "Common.Conversions.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Pharmacy.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

// The parent passed in owns the selector, so callers keep a plain pointer and never delete it.
// Both order dates start as today.
TDateTimeSelector* MakeTodaySelector(QWidget* parent)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->resize(160, 24);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate()));
    return selector;
}

} // namespace

TDrugOrderView::TDrugOrderView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Zamówienie na lek recepturowy")))
{
    // Fills both members through references and derives the object names from one stem:
    // "OrderNumber" names the edit and "OrderNumberLabel" its label. Names are read as Latin-1,
    // captions as UTF-8, so Polish letters belong only in the captions.
    const auto field
        = [this](QLabel*& label, QLineEdit*& edit, const char* name, const char* caption, const QString& text) {
              label = AddLabel(QLatin1String(name) + QStringLiteral("Label"), QString::fromUtf8(caption));
              edit = AddEdit(QLatin1String(name), text);
          };
    AcceptanceDateLabel = AddLabel(QStringLiteral("AcceptanceDateLabel"), QString::fromUtf8(TRANSLATABLE("Przyjęcie")));
    ReleaseDateLabel = AddLabel(QStringLiteral("ReleaseDateLabel"), QString::fromUtf8(TRANSLATABLE("Odbiór")));
    FAcceptanceDate = MakeTodaySelector(this);
    FReleaseDate = MakeTodaySelector(this);
    field(OrderNumberLabel, OrderNumber, "OrderNumber", TRANSLATABLE("Nr zamówienia"), QStringLiteral("123/42"));
    SkipReceiptNumber = AddCheck(QStringLiteral("SkipReceiptNumber"), QString::fromUtf8(TRANSLATABLE("Paragon nr")));
    ReceiptNumber = AddEdit(QStringLiteral("ReceiptNumber"), QStringLiteral("151900"));
    field(SalesmanLabel, Salesman, "Salesman", TRANSLATABLE("Osoba obsługująca"), QStringLiteral("Anna Nowak"));
    field(PatientLabel, Patient, "Patient", TRANSLATABLE("Pacjent"), QStringLiteral("Jan Kowalski"));
    field(DoctorLabel, Doctor, "Doctor", TRANSLATABLE("Lekarz"), QStringLiteral("Anna Nowak"));
    field(CopyCountLabel, CopyCount, "CopyCount", TRANSLATABLE("Ilość kopii"), QStringLiteral("1"));
    ButtonSend = AddButton(
        QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite"));
    connect(SkipReceiptNumber, &QCheckBox::toggled, this, Slot([this] { SkipReceiptNumberClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The toggled signal comes only with a change, so the initial state of the box has to be
    // applied by hand.
    SkipReceiptNumberClick();
}

void TDrugOrderView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TDrugOrderView::AfterLoadState()
{
    // Loading a state equal to the current one emits no toggled signal, so the edit is matched to
    // the box explicitly.
    SkipReceiptNumberClick();
}

void TDrugOrderView::SkipReceiptNumberClick()
{
    ReceiptNumber->setEnabled(SkipReceiptNumber->isChecked());
}

void TDrugOrderView::ButtonSendClick()
{
    TDrugOrder params;
    // The selectors' dates go out as they are.
    params.AcceptanceDate = FAcceptanceDate->DateTime();
    params.ReleaseDate = FReleaseDate->DateTime();
    // A checked box means the number is printed, despite the "Skip" in the control's name; the
    // same reading enables the edit.
    params.PrintReceiptNumber = SkipReceiptNumber->isChecked();
    // Only the copy count is trimmed: " 2 " becomes "2", while the other texts keep their spaces.
    params.CopyCount = CopyCount->text().trimmed();
    params.OrderNumber = OrderNumber->text();
    params.Salesman = Salesman->text();
    params.Patient = Patient->text();
    params.Doctor = Doctor->text();
    params.ReceiptNumber = ReceiptNumber->text();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command
            = Protocol::Commands::Pharmacy::BuildDrugOrderCommand(params, session.OutputCodePage());
        // The framing check stands before the execution, so a command it rejects by throwing is
        // not sent.
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TDrugOrderView::ArrangeControls()
{
    // The constructor creates ButtonSend last, so a non-null button means the other controls exist
    // too. A layout request arriving earlier would otherwise dereference null members.
    if (!ButtonSend)
        return;
    LayOutButtons({ ButtonSend });
    AcceptanceDateLabel->setGeometry(Margin, 22, 160, AcceptanceDateLabel->height());
    FAcceptanceDate->move(Margin, 22 + 18);
    // The selectors are 160 wide, so an offset of 176 leaves a gap of 16 between them.
    FReleaseDate->move(FAcceptanceDate->x() + 176, FAcceptanceDate->y());
    ReleaseDateLabel->setGeometry(FReleaseDate->x(), 22, 160, ReleaseDateLabel->height());
    // The checkbox stands in the label list because it doubles as the caption of ReceiptNumber;
    // controls and captions pair up by position.
    LayOutRow(70, { OrderNumber, ReceiptNumber, Salesman }, { OrderNumberLabel, SkipReceiptNumber, SalesmanLabel });
    LayOutRow(112, { Patient, Doctor, CopyCount }, { PatientLabel, DoctorLabel, CopyCountLabel });
}
