/*
 * Collects the data that start a taxi receipt and sends them to the device as one command. Two
 * choices steer the form: the receipt type decides whether the trip's controls are enabled, and
 * the customer identifier type decides whether an identifier can be typed. Both rules are applied
 * at construction, on each choice by the user and after a state is loaded. Sending copies the
 * fields, tests the trip's times only for an on-line receipt, then builds, checks and executes the
 * command inside a busy section.
 */
#include "Operations.Views.TaxiReceiptOpen.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.MemoLines.h"
#include "Operations.Views.SelectorDate.h"
#include "Operations.Views.TaxiTripSelector.h"
#include "Protocol.Commands.Taxi.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;
using Operations::Views::TaxiTripSelector::MakeTripSelector;

namespace {

// The position of "ON-LINE" in the ReceiptType combo; it must follow if the items are reordered.
constexpr int OnlineType = 0;

} // namespace

// The two trip selectors are placed from their labels, which must be initialised before them. Both
// start at the current time, with no default trip length.
TTaxiReceiptOpenView::TTaxiReceiptOpenView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Rozpoczęcie paragonu taxi")))
    , ReceiptTypeLabel(AddLabel(QStringLiteral("ReceiptTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj paragonu"))))
    , ReceiptType(AddCombo(QStringLiteral("ReceiptType"), { QStringLiteral("ON-LINE"), QStringLiteral("OFF-LINE") }, 0))
    , LinesCountLabel(AddLabel(QStringLiteral("LinesCountLabel"), QString::fromUtf8(TRANSLATABLE("Ilość pozycji"))))
    , LinesCount(AddEdit(QStringLiteral("LinesCount"), QStringLiteral("1")))
    , RegistrationNumberLabel(
          AddLabel(QStringLiteral("RegistrationNumberLabel"), QString::fromUtf8(TRANSLATABLE("Nr rejestracyjny"))))
    , RegistrationNumber(AddEdit(QStringLiteral("RegistrationNumber"), QStringLiteral("KN 32918")))
    , TaxiNumberLabel(AddLabel(QStringLiteral("TaxiNumberLabel"), QString::fromUtf8(TRANSLATABLE("Nr boczny"))))
    , TaxiNumber(AddEdit(QStringLiteral("TaxiNumber"), QStringLiteral("1624")))
    , TripBeginLabel(AddLabel(QStringLiteral("TripBeginLabel"), QString::fromUtf8(TRANSLATABLE("Początek kursu"))))
    , TripEndLabel(AddLabel(QStringLiteral("TripEndLabel"), QString::fromUtf8(TRANSLATABLE("Koniec kursu"))))
    , DistanceLabel(AddLabel(QStringLiteral("DistanceLabel"), QString::fromUtf8(TRANSLATABLE("Odległość"))))
    , Distance(AddEdit(QStringLiteral("Distance"), QStringLiteral("1624")))
    , AdditionalLinesLabel(
          AddLabel(QStringLiteral("AdditionalLinesLabel"), QString::fromUtf8(TRANSLATABLE("Linie dodatkowe"))))
    , AdditionalLines(AddMemo(QStringLiteral("AdditionalLines")))
    , CustomerIdTypeLabel(
          AddLabel(QStringLiteral("CustomerIdTypeLabel"), QString::fromUtf8(TRANSLATABLE("Identyfikator klienta"))))
    , CustomerIdType(AddCombo(QStringLiteral("CustomerIdType"),
          { QString::fromUtf8(TRANSLATABLE("Brak")), QString::fromUtf8(TRANSLATABLE("1 - NIP")),
              QString::fromUtf8(TRANSLATABLE("2 - REGON")), QString::fromUtf8(TRANSLATABLE("3 - PESEL")) },
          0))
    , CustomerId(AddEdit(QStringLiteral("CustomerId"), QString()))
    , PLInNIP(AddCheck(
          QStringLiteral("PLInNIP"), QString::fromUtf8(TRANSLATABLE("NIP sprzedawcy ma być poprzedzony literami PL"))))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
    , FTripBegin(MakeTripSelector(this, TripBeginLabel, 0))
    , FTripEnd(MakeTripSelector(this, TripEndLabel, 0))
{
    AdditionalLines->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AdditionalLines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Like its neighbour below, this signal comes from the user's choice alone; a change from code
    // needs a direct call to the handler.
    connect(ReceiptType, &QComboBox::activated, this, Slot([this] { ReceiptTypeChange(); }));
    connect(CustomerIdType, &QComboBox::activated, this, Slot([this] { CustomerIdTypeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // Brings the controls into line with the first items: the trip's controls are enabled and
    // CustomerId is disabled.
    ReceiptTypeChange();
    CustomerIdTypeChange();
}

void TTaxiReceiptOpenView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

// Restoring the combos from code does not emit activated, so both rules are applied again.
void TTaxiReceiptOpenView::AfterLoadState()
{
    ReceiptTypeChange();
    CustomerIdTypeChange();
}

void TTaxiReceiptOpenView::SaveState()
{
    TSalesView::SaveState();
    Operations::Views::MemoLines::SaveMemoLines(*this, *AdditionalLines);
}

// The memo's lines are read back after the base state, mirroring SaveState.
void TTaxiReceiptOpenView::LoadState()
{
    TSalesView::LoadState();
    Operations::Views::MemoLines::LoadMemoLines(*this, *AdditionalLines);
}

// Position 0 enables the three trip fields with their labels; position 1 disables the six
// together. Their contents are kept, so going back to on-line shows the earlier values.
void TTaxiReceiptOpenView::ReceiptTypeChange()
{
    const bool online = ReceiptType->currentIndex() == OnlineType;
    // The list's type is spelled out because the controls have different pointer types, from which
    // a plain braced list could not deduce one.
    for (QWidget* control :
        std::initializer_list<QWidget*> { FTripBegin, FTripEnd, Distance, TripBeginLabel, TripEndLabel, DistanceLabel })
        control->setEnabled(online);
}

// Position 0 is "Brak", which needs no identifier; 1 to 3 open the field. A text typed earlier
// stays in it while it is disabled.
void TTaxiReceiptOpenView::CustomerIdTypeChange()
{
    CustomerId->setEnabled(CustomerIdType->currentIndex() > 0);
}

// Disabled fields are read too: CustomerId and Distance go to the builder together with the
// positions that tell whether they apply.
void TTaxiReceiptOpenView::ButtonSendClick()
{
    TTaxiReceiptOpenParams params;
    params.ReceiptTypeIdx = ReceiptType->currentIndex();
    params.CustomerIdType = CustomerIdType->currentIndex();
    params.LinesCount = LinesCount->text();
    params.CustomerId = CustomerId->text();
    params.RegistrationNumber = RegistrationNumber->text();
    params.TaxiNumber = TaxiNumber->text();
    params.Distance = Distance->text();
    params.AdditionalLines = Operations::Views::MemoLines::LinesOf(*AdditionalLines);
    params.PLInNIP = PLInNIP->isChecked();
    // Only an on-line receipt carries the trip's times: they must make dates.
    if (params.ReceiptTypeIdx == OnlineType
        && (!Operations::Views::SelectorDate::TryTakeDate(*FTripBegin, params.TripBegin)
            || !Operations::Views::SelectorDate::TryTakeDate(*FTripEnd, params.TripEnd)))
        return;
    // The session supplies the code page needed to build the command, and the frame check must
    // pass before it is executed. The lambda uses params by reference and so has to run within
    // this call.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command
            = Protocol::Commands::Taxi::BuildTaxiReceiptOpenCommand(params, session.OutputCodePage());
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

// The button comes first because the memo's lower limit is its top edge.
void TTaxiReceiptOpenView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { ReceiptType, LinesCount, RegistrationNumber, TaxiNumber },
        { ReceiptTypeLabel, LinesCountLabel, RegistrationNumberLabel, TaxiNumberLabel });
    LayOutRow(64, { FTripBegin, FTripEnd, Distance }, { TripBeginLabel, TripEndLabel, DistanceLabel });
    // One label names the identifier's type and value together, so the second field has no caption
    // of its own.
    LayOutRow(106, { CustomerIdType, CustomerId }, { CustomerIdTypeLabel, nullptr });
    PLInNIP->setGeometry(Margin, 148, width() - 2 * Margin, PLInNIP->height());
    AdditionalLinesLabel->setGeometry(Margin, 170, width() - 2 * Margin, AdditionalLinesLabel->height());
    // The memo starts at 187, which is 17 below its label at 170, and takes the remaining height.
    StretchDownTo(AdditionalLines, 187, ButtonSend->y());
}
