#include "Operations.Views.TicketLine.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Frame.PrintTextEditor.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Sales.h"
#include "Protocol.Commands.TicketLine.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

QString L(const char* text)
{
    return QString::fromUtf8(text);
}

constexpr int StandardKind = 0;
constexpr int ExtendedL3 = 1;

TDateTimeSelector* MakeDaySelector(QWidget* parent, int daysFromToday)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->resize(200, 24);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate().addDays(daysFromToday)));
    return selector;
}

QWidget* AddHost(QWidget* parent)
{
    auto* host = new QWidget(parent);
    host->setObjectName(QStringLiteral("AdditionalInfoHost"));
    return host;
}

TPrintTextEditorFrame* AddEditor(QWidget* host)
{
    auto* editor = new TPrintTextEditorFrame(host);
    editor->setObjectName(QStringLiteral("Editor"));
    return editor;
}

} // namespace

TTicketLineView::TTicketLineView(QWidget* owner)
    : TSalesView(owner, L(TRANSLATABLE("Pozycja paragonu biletowego")))
    , CommandTypeLabel(AddLabel(QStringLiteral("CommandTypeLabel"), L(TRANSLATABLE("Rodzaj pakietu"))))
    , CommandType(AddCombo(QStringLiteral("CommandType"),
          { L(TRANSLATABLE("Standardowy")), L(TRANSLATABLE("Rozszerzony @L3")), L(TRANSLATABLE("Rozszerzony @L4")) },
          0))
    , TicketTypeLabel(AddLabel(QStringLiteral("TicketTypeLabel"), L(TRANSLATABLE("Typ biletu"))))
    , TicketType(AddCombo(QStringLiteral("TicketType"),
          { L(TRANSLATABLE("Zwykły")), L(TRANSLATABLE("Okresowy")), L(TRANSLATABLE("Dobowy")),
              L(TRANSLATABLE("Tygodniowy")), L(TRANSLATABLE("Weekendowy")), L(TRANSLATABLE("Miesięczny")),
              L(TRANSLATABLE("Kwartalny")), L(TRANSLATABLE("Sieciowy")), L(TRANSLATABLE("Wieloprzejazdowy")),
              L(TRANSLATABLE("Strefowy")) },
          0))
    , TicketKindLabel(AddLabel(QStringLiteral("TicketKindLabel"), L(TRANSLATABLE("Rodzaj biletu"))))
    , TicketKind(AddCombo(QStringLiteral("TicketKind"),
          { L(TRANSLATABLE("Jednoczęściowy (tylko część krajowa)")), L(TRANSLATABLE("Transgraniczny, część krajowa")),
              L(TRANSLATABLE("Transgraniczny, część zagraniczna")) },
          0))
    , ArticleNameLabel(AddLabel(QStringLiteral("ArticleNameLabel"), L(TRANSLATABLE("Nazwa"))))
    , ArticleName(AddEdit(QStringLiteral("ArticleName"), QString()))
    , QuantityLabel(AddLabel(QStringLiteral("QuantityLabel"), L(TRANSLATABLE("Ilość"))))
    , Quantity(AddEdit(QStringLiteral("Quantity"), QString()))
    , PriceLabel(AddLabel(QStringLiteral("PriceLabel"), L(TRANSLATABLE("Cena"))))
    , Price(AddEdit(QStringLiteral("Price"), QString()))
    , AmountLabel(AddLabel(QStringLiteral("AmountLabel"), L(TRANSLATABLE("Wartość"))))
    , Amount(AddEdit(QStringLiteral("Amount"), QString()))
    , TaxRateLabel(AddLabel(QStringLiteral("TaxRateLabel"), QStringLiteral("PTU")))
    , TaxRate(AddEdit(QStringLiteral("TaxRate"), QString()))
    , DiscountTypeLabel(AddLabel(QStringLiteral("DiscountTypeLabel"), L(TRANSLATABLE("Rodzaj rabatu"))))
    , DiscountType(AddCombo(QStringLiteral("DiscountType"),
          { L(TRANSLATABLE("Brak")), L(TRANSLATABLE("Rabat zł")), L(TRANSLATABLE("Rabat %")),
              L(TRANSLATABLE("Dopłata zł")), L(TRANSLATABLE("Dopłata %")) },
          0))
    , DiscountLabel(AddLabel(QStringLiteral("DiscountLabel"), L(TRANSLATABLE("Rabat"))))
    , Discount(AddEdit(QStringLiteral("Discount"), QString()))
    , ConcessionIndexLabel(AddLabel(QStringLiteral("ConcessionIndexLabel"), L(TRANSLATABLE("Indeks ulgi"))))
    , ConcessionIndex(AddEdit(QStringLiteral("ConcessionIndex"), QString()))
    , ChargeCheckBox(AddCheck(QStringLiteral("ChargeCheckBox"), L(TRANSLATABLE("Opłata"))))
    , Charge(AddEdit(QStringLiteral("Charge"), QString()))
    , ConcessionTypeLabel(AddLabel(QStringLiteral("ConcessionTypeLabel"), L(TRANSLATABLE("Rodzaj ulgi"))))
    , ConcessionType(AddCombo(QStringLiteral("ConcessionType"),
          { L(TRANSLATABLE("Brak (bilet normalny)")), L(TRANSLATABLE("Ulga %")), L(TRANSLATABLE("Ulga zł")) }, 0))
    , RoundingLabel(AddLabel(QStringLiteral("RoundingLabel"), L(TRANSLATABLE("Zaokrąglenie"))))
    , Rounding(AddCombo(QStringLiteral("Rounding"),
          { L(TRANSLATABLE("Brak zaokrąglenia")), L(TRANSLATABLE("Do 5 groszy")), L(TRANSLATABLE("Do 10 groszy")),
              L(TRANSLATABLE("Do 20 groszy")), L(TRANSLATABLE("Do 50 groszy")), L(TRANSLATABLE("Do 100 groszy")),
              L(TRANSLATABLE("W dół do 5 groszy")), L(TRANSLATABLE("W dół do 10 groszy")) },
          0))
    , ConcessionValueLabel(AddLabel(QStringLiteral("ConcessionValueLabel"), L(TRANSLATABLE("Wartość ulgi"))))
    , ConcessionValue(AddEdit(QStringLiteral("ConcessionValue"), QString()))
    , ConcessionRefund(AddCheck(QStringLiteral("ConcessionRefund"), L(TRANSLATABLE("Zwrot ulgi"))))
    , ConcessionNameLabel(AddLabel(QStringLiteral("ConcessionNameLabel"), L(TRANSLATABLE("Nazwa ulgi"))))
    , ConcessionName(AddEdit(QStringLiteral("ConcessionName"), QString()))
    , ConcessionGroupNameLabel(AddLabel(QStringLiteral("ConcessionGroupNameLabel"), L(TRANSLATABLE("Nazwa grupy ulg"))))
    , ConcessionGroupName(AddEdit(QStringLiteral("ConcessionGroupName"), QString()))
    , ValidFromCheck(AddCheck(QStringLiteral("ValidFromCheck"), L(TRANSLATABLE("Ważny od"))))
    , ValidToCheck(AddCheck(QStringLiteral("ValidToCheck"), L(TRANSLATABLE("Ważny do"))))
    , StornoFlag(AddCheck(QStringLiteral("StornoFlag"), QStringLiteral("STORNO")))
    , PassengerLabel(AddLabel(QStringLiteral("PassengerLabel"), L(TRANSLATABLE("Pasażer"))))
    , Passenger(AddEdit(QStringLiteral("Passenger"), QString()))
    , FromBusStopLabel(AddLabel(QStringLiteral("FromBusStopLabel"), L(TRANSLATABLE("Od przystanku"))))
    , FromBusStop(AddEdit(QStringLiteral("FromBusStop"), QString()))
    , AwayCourseLabel(AddLabel(QStringLiteral("AwayCourseLabel"), L(TRANSLATABLE("Kurs wyjazdu"))))
    , AwayCourse(AddEdit(QStringLiteral("AwayCourse"), QString()))
    , ToBusStopLabel(AddLabel(QStringLiteral("ToBusStopLabel"), L(TRANSLATABLE("Do przystanku"))))
    , ToBusStop(AddEdit(QStringLiteral("ToBusStop"), QString()))
    , ReturnCourseLabel(AddLabel(QStringLiteral("ReturnCourseLabel"), L(TRANSLATABLE("Kurs powrotu"))))
    , ReturnCourse(AddEdit(QStringLiteral("ReturnCourse"), QString()))
    , AdditionalInfoLabel(AddLabel(QStringLiteral("AdditionalInfoLabel"), L(TRANSLATABLE("Informacje dodatkowe"))))
    , AdditionalInfoHost(AddHost(this))
    , ButtonSend(
          AddButton(QStringLiteral("ButtonSend"), L(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , FValidFrom(MakeDaySelector(this, 0))
    , FValidTo(MakeDaySelector(this, 1))
    , FEditor(AddEditor(AdditionalInfoHost))
{
    ValidFromCheck->setChecked(true);
    ValidToCheck->setChecked(true);
    OnResized(AdditionalInfoHost, [this] { FEditor->setGeometry(AdditionalInfoHost->rect()); });
    for (QComboBox* list : { CommandType, DiscountType, ConcessionType })
        connect(list, &QComboBox::activated, this, Slot([this] { UpdateEnabling(); }));
    for (QCheckBox* check : { ChargeCheckBox, ValidFromCheck, ValidToCheck })
        connect(check, &QCheckBox::toggled, this, Slot([this] { UpdateEnabling(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    UpdateEnabling();
}

void TTicketLineView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    FEditor->SetActionsEnabled(enabled);
}

void TTicketLineView::AfterLoadState()
{
    UpdateEnabling();
}

void TTicketLineView::UpdateEnabling()
{
    const int kind = CommandType->currentIndex();
    const bool extended = kind != StandardKind;
    const bool l4 = extended && kind != ExtendedL3;
    DiscountType->setEnabled(extended);
    ChargeCheckBox->setEnabled(extended);
    StornoFlag->setEnabled(extended);
    ConcessionIndex->setEnabled(!l4);
    ConcessionRefund->setEnabled(kind == ExtendedL3);
    ConcessionType->setEnabled(l4);
    Rounding->setEnabled(l4);
    FValidFrom->setEnabled(ValidFromCheck->isChecked());
    FValidTo->setEnabled(ValidToCheck->isChecked());
    Discount->setEnabled(IsEnabledFlag(DiscountType) && DiscountType->currentIndex() != 0);
    Charge->setEnabled(IsEnabledFlag(ChargeCheckBox) && ChargeCheckBox->isChecked());
    ConcessionValue->setEnabled(IsEnabledFlag(ConcessionType) && ConcessionType->currentIndex() != 0);
    ConcessionName->setEnabled(IsEnabledFlag(ConcessionType));
    ConcessionGroupName->setEnabled(IsEnabledFlag(ConcessionType));
}

void TTicketLineView::ButtonSendClick()
{
    TTicketLineParams params;
    params.CommandType = CommandType->currentIndex();
    params.TicketType = TicketType->currentIndex();
    params.TicketKind = TicketKind->currentIndex();
    params.DiscountType = DiscountType->currentIndex();
    params.ConcessionType = ConcessionType->currentIndex();
    params.Rounding = Rounding->currentIndex();
    params.ChargeEnabled = ChargeCheckBox->isChecked();
    params.ConcessionRefund = ConcessionRefund->isChecked();
    params.Storno = StornoFlag->isChecked();
    params.Name = ArticleName->text();
    params.Quantity = Quantity->text();
    params.Price = Price->text();
    params.Amount = Amount->text();
    params.TaxRate = TaxRate->text();
    params.Discount = Discount->text();
    params.ConcessionIndex = ConcessionIndex->text();
    params.ChargeAmount = Charge->text();
    params.ConcessionValue = ConcessionValue->text();
    params.ConcessionName = ConcessionName->text();
    params.ConcessionGroupName = ConcessionGroupName->text();
    // The validity days are taken as the selectors give them, unchecked.
    const QString dayPattern = QStringLiteral("dd.mm.yyyy");
    if (ValidFromCheck->isChecked())
        params.ValidFrom = Protocol::Commands::Sales::FormatDateTime(FValidFrom->DateTime(), dayPattern);
    if (ValidToCheck->isChecked())
        params.ValidTo = Protocol::Commands::Sales::FormatDateTime(FValidTo->DateTime(), dayPattern);
    params.Passenger = Passenger->text();
    params.FromBusStop = FromBusStop->text();
    params.AwayCourse = AwayCourse->text();
    params.ToBusStop = ToBusStop->text();
    params.ReturnCourse = ReturnCourse->text();
    params.AdditionalInfo = FEditor->FormattedText();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command
            = Protocol::Commands::TicketLine::BuildTicketLineCommand(params, session.OutputCodePage());
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

void TTicketLineView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { CommandType, TicketType, TicketKind }, { CommandTypeLabel, TicketTypeLabel, TicketKindLabel });
    LayOutRow(64, { ArticleName }, { ArticleNameLabel });
    LayOutRow(106, { Quantity, Price, Amount, TaxRate }, { QuantityLabel, PriceLabel, AmountLabel, TaxRateLabel });
    LayOutRow(148, { DiscountType, Discount, ConcessionIndex, Charge },
        { DiscountTypeLabel, DiscountLabel, ConcessionIndexLabel, ChargeCheckBox });
    LayOutRow(190, { ConcessionType, Rounding, ConcessionValue, ConcessionRefund },
        { ConcessionTypeLabel, RoundingLabel, ConcessionValueLabel, nullptr });
    LayOutRow(232, { ConcessionName, ConcessionGroupName }, { ConcessionNameLabel, ConcessionGroupNameLabel });
    LayOutRow(274, { FValidFrom, FValidTo, StornoFlag }, { ValidFromCheck, ValidToCheck, nullptr });
    LayOutRow(316, { Passenger, FromBusStop, AwayCourse, ToBusStop, ReturnCourse },
        { PassengerLabel, FromBusStopLabel, AwayCourseLabel, ToBusStopLabel, ReturnCourseLabel });
    AdditionalInfoLabel->setGeometry(Margin, 358, width() - 2 * Margin, AdditionalInfoLabel->height());
    StretchDownTo(AdditionalInfoHost, 375, ButtonSend->y());
}
