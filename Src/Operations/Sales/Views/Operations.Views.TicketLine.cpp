/*
 * Describes one ticket item in a form and sends it to the device as a single command. The package
 * type in CommandType decides which groups of fields are open, and further combos and check boxes
 * open single fields within them; UpdateEnabling works out that whole picture from the current
 * choices. Sending copies the controls into a parameter struct, disabled ones included, and passes
 * it with the package type to the command builder. The additional information comes from an
 * embedded text editor, which sits in a host widget and follows its size.
 */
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

// Positions in the CommandType combo. The third item, "Rozszerzony @L4", has no constant: it is
// recognised by being neither of these two.
constexpr int StandardKind = 0;
constexpr int ExtendedL3 = 1;

// Makes a date-only selector a number of days from today; on 31 January an offset of 1 gives 1
// February. The position set here is provisional, since ArrangeControls lays the selector out in
// its row.
TDateTimeSelector* MakeValiditySelector(QWidget* parent, int left, int daysFromToday)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->setGeometry(left, 278, 200, 24);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate().addDays(daysFromToday)));
    return selector;
}

// A plain widget that the view's layout can move and stretch like any other control, while the
// editor inside only has to fill it.
QWidget* AddInfoHost(QWidget* parent)
{
    auto* host = new QWidget(parent);
    host->setObjectName(QStringLiteral("AdditionalInfoHost"));
    return host;
}

// The host is the parent, so Qt deletes the editor together with it.
TPrintTextEditorFrame* AddInfoEditor(QWidget* host)
{
    auto* editor = new TPrintTextEditorFrame(host);
    editor->setObjectName(QStringLiteral("Editor"));
    return editor;
}

} // namespace

// Sending passes on the positions in the combos, not their texts, so the order of the items here
// is part of what the builder receives. AdditionalInfoHost has to be initialised before FEditor,
// which takes it as its parent. Validity starts as today until tomorrow.
TTicketLineView::TTicketLineView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Pozycja paragonu biletowego")))
    , CommandTypeLabel(AddLabel(QStringLiteral("CommandTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj pakietu"))))
    , CommandType(AddCombo(QStringLiteral("CommandType"),
          { QString::fromUtf8(TRANSLATABLE("Standardowy")), QString::fromUtf8(TRANSLATABLE("Rozszerzony @L3")),
              QString::fromUtf8(TRANSLATABLE("Rozszerzony @L4")) },
          0))
    , TicketTypeLabel(AddLabel(QStringLiteral("TicketTypeLabel"), QString::fromUtf8(TRANSLATABLE("Typ biletu"))))
    , TicketType(AddCombo(QStringLiteral("TicketType"),
          { QString::fromUtf8(TRANSLATABLE("Zwykły")), QString::fromUtf8(TRANSLATABLE("Okresowy")),
              QString::fromUtf8(TRANSLATABLE("Dobowy")), QString::fromUtf8(TRANSLATABLE("Tygodniowy")),
              QString::fromUtf8(TRANSLATABLE("Weekendowy")), QString::fromUtf8(TRANSLATABLE("Miesięczny")),
              QString::fromUtf8(TRANSLATABLE("Kwartalny")), QString::fromUtf8(TRANSLATABLE("Sieciowy")),
              QString::fromUtf8(TRANSLATABLE("Wieloprzejazdowy")), QString::fromUtf8(TRANSLATABLE("Strefowy")) },
          0))
    , TicketKindLabel(AddLabel(QStringLiteral("TicketKindLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj biletu"))))
    , TicketKind(AddCombo(QStringLiteral("TicketKind"),
          { QString::fromUtf8(TRANSLATABLE("Jednoczęściowy (tylko część krajowa)")),
              QString::fromUtf8(TRANSLATABLE("Transgraniczny, część krajowa")),
              QString::fromUtf8(TRANSLATABLE("Transgraniczny, część zagraniczna")) },
          0))
    , ArticleNameLabel(AddLabel(QStringLiteral("ArticleNameLabel"), QString::fromUtf8(TRANSLATABLE("Nazwa"))))
    , ArticleName(AddEdit(QStringLiteral("ArticleName"), QString()))
    , QuantityLabel(AddLabel(QStringLiteral("QuantityLabel"), QString::fromUtf8(TRANSLATABLE("Ilość"))))
    , Quantity(AddEdit(QStringLiteral("Quantity"), QString()))
    , PriceLabel(AddLabel(QStringLiteral("PriceLabel"), QString::fromUtf8(TRANSLATABLE("Cena"))))
    , Price(AddEdit(QStringLiteral("Price"), QString()))
    , AmountLabel(AddLabel(QStringLiteral("AmountLabel"), QString::fromUtf8(TRANSLATABLE("Wartość"))))
    , Amount(AddEdit(QStringLiteral("Amount"), QString()))
    , TaxRateLabel(AddLabel(QStringLiteral("TaxRateLabel"), QStringLiteral("PTU")))
    , TaxRate(AddEdit(QStringLiteral("TaxRate"), QString()))
    , DiscountTypeLabel(AddLabel(QStringLiteral("DiscountTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj rabatu"))))
    , DiscountType(AddCombo(QStringLiteral("DiscountType"),
          { QString::fromUtf8(TRANSLATABLE("Brak")), QString::fromUtf8(TRANSLATABLE("Rabat zł")),
              QString::fromUtf8(TRANSLATABLE("Rabat %")), QString::fromUtf8(TRANSLATABLE("Dopłata zł")),
              QString::fromUtf8(TRANSLATABLE("Dopłata %")) },
          0))
    , DiscountLabel(AddLabel(QStringLiteral("DiscountLabel"), QString::fromUtf8(TRANSLATABLE("Rabat"))))
    , Discount(AddEdit(QStringLiteral("Discount"), QString()))
    , ConcessionIndexLabel(
          AddLabel(QStringLiteral("ConcessionIndexLabel"), QString::fromUtf8(TRANSLATABLE("Indeks ulgi"))))
    , ConcessionIndex(AddEdit(QStringLiteral("ConcessionIndex"), QString()))
    , ChargeCheckBox(AddCheck(QStringLiteral("ChargeCheckBox"), QString::fromUtf8(TRANSLATABLE("Opłata"))))
    , Charge(AddEdit(QStringLiteral("Charge"), QString()))
    , ConcessionTypeLabel(
          AddLabel(QStringLiteral("ConcessionTypeLabel"), QString::fromUtf8(TRANSLATABLE("Rodzaj ulgi"))))
    , ConcessionType(AddCombo(QStringLiteral("ConcessionType"),
          { QString::fromUtf8(TRANSLATABLE("Brak (bilet normalny)")), QString::fromUtf8(TRANSLATABLE("Ulga %")),
              QString::fromUtf8(TRANSLATABLE("Ulga zł")) },
          0))
    , RoundingLabel(AddLabel(QStringLiteral("RoundingLabel"), QString::fromUtf8(TRANSLATABLE("Zaokrąglenie"))))
    , Rounding(AddCombo(QStringLiteral("Rounding"),
          { QString::fromUtf8(TRANSLATABLE("Brak zaokrąglenia")), QString::fromUtf8(TRANSLATABLE("Do 5 groszy")),
              QString::fromUtf8(TRANSLATABLE("Do 10 groszy")), QString::fromUtf8(TRANSLATABLE("Do 20 groszy")),
              QString::fromUtf8(TRANSLATABLE("Do 50 groszy")), QString::fromUtf8(TRANSLATABLE("Do 100 groszy")),
              QString::fromUtf8(TRANSLATABLE("W dół do 5 groszy")),
              QString::fromUtf8(TRANSLATABLE("W dół do 10 groszy")) },
          0))
    , ConcessionValueLabel(
          AddLabel(QStringLiteral("ConcessionValueLabel"), QString::fromUtf8(TRANSLATABLE("Wartość ulgi"))))
    , ConcessionValue(AddEdit(QStringLiteral("ConcessionValue"), QString()))
    , ConcessionRefund(AddCheck(QStringLiteral("ConcessionRefund"), QString::fromUtf8(TRANSLATABLE("Zwrot ulgi"))))
    , ConcessionNameLabel(
          AddLabel(QStringLiteral("ConcessionNameLabel"), QString::fromUtf8(TRANSLATABLE("Nazwa ulgi"))))
    , ConcessionName(AddEdit(QStringLiteral("ConcessionName"), QString()))
    , ConcessionGroupNameLabel(
          AddLabel(QStringLiteral("ConcessionGroupNameLabel"), QString::fromUtf8(TRANSLATABLE("Nazwa grupy ulg"))))
    , ConcessionGroupName(AddEdit(QStringLiteral("ConcessionGroupName"), QString()))
    , ValidFromCheck(AddCheck(QStringLiteral("ValidFromCheck"), QString::fromUtf8(TRANSLATABLE("Ważny od"))))
    , ValidToCheck(AddCheck(QStringLiteral("ValidToCheck"), QString::fromUtf8(TRANSLATABLE("Ważny do"))))
    , StornoFlag(AddCheck(QStringLiteral("StornoFlag"), QStringLiteral("STORNO")))
    , PassengerLabel(AddLabel(QStringLiteral("PassengerLabel"), QString::fromUtf8(TRANSLATABLE("Pasażer"))))
    , Passenger(AddEdit(QStringLiteral("Passenger"), QString()))
    , FromBusStopLabel(AddLabel(QStringLiteral("FromBusStopLabel"), QString::fromUtf8(TRANSLATABLE("Od przystanku"))))
    , FromBusStop(AddEdit(QStringLiteral("FromBusStop"), QString()))
    , AwayCourseLabel(AddLabel(QStringLiteral("AwayCourseLabel"), QString::fromUtf8(TRANSLATABLE("Kurs wyjazdu"))))
    , AwayCourse(AddEdit(QStringLiteral("AwayCourse"), QString()))
    , ToBusStopLabel(AddLabel(QStringLiteral("ToBusStopLabel"), QString::fromUtf8(TRANSLATABLE("Do przystanku"))))
    , ToBusStop(AddEdit(QStringLiteral("ToBusStop"), QString()))
    , ReturnCourseLabel(AddLabel(QStringLiteral("ReturnCourseLabel"), QString::fromUtf8(TRANSLATABLE("Kurs powrotu"))))
    , ReturnCourse(AddEdit(QStringLiteral("ReturnCourse"), QString()))
    , AdditionalInfoLabel(
          AddLabel(QStringLiteral("AdditionalInfoLabel"), QString::fromUtf8(TRANSLATABLE("Informacje dodatkowe"))))
    , AdditionalInfoHost(AddInfoHost(this))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
    , FValidFrom(MakeValiditySelector(this, 6, 0))
    , FValidTo(MakeValiditySelector(this, 338, 1))
    , FEditor(AddInfoEditor(AdditionalInfoHost))
{
    // Both ends of the validity are on by default. They are ticked before the signals are
    // connected, so UpdateEnabling does not run for them until its call at the end.
    ValidFromCheck->setChecked(true);
    ValidToCheck->setChecked(true);
    // No Qt layout manages the editor, so it is resized by hand. A child's geometry is in its
    // parent's coordinates, which is why rect(), starting at (0, 0), is used and not the host's
    // own geometry.
    OnResized(AdditionalInfoHost, [this] { FEditor->setGeometry(AdditionalInfoHost->rect()); });
    // Only the combos that other fields depend on are connected; the ticket type, ticket kind and
    // rounding open nothing. The activated signal does not report changes made from code.
    for (QComboBox* list : { CommandType, DiscountType, ConcessionType })
        connect(list, &QComboBox::activated, this, Slot([this] { UpdateEnabling(); }));
    // Unlike activated, toggled is emitted for changes from code as well, so setting one of these
    // boxes updates the fields at once.
    for (QCheckBox* check : { ChargeCheckBox, ValidFromCheck, ValidToCheck })
        connect(check, &QCheckBox::toggled, this, Slot([this] { UpdateEnabling(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The first call closes what the standard package does not use before the view is shown.
    UpdateEnabling();
}

// The embedded editor has actions of its own, so the state is handed on to it as well.
void TTicketLineView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    FEditor->SetActionsEnabled(enabled);
}

// Combos set from code emit no activated signal, so a restored package type takes effect on the
// fields only through this call.
void TTicketLineView::AfterLoadState()
{
    UpdateEnabling();
}

// The standard package opens ConcessionIndex but not the discount, charge and storno. "@L3" opens
// all of these and ConcessionRefund. "@L4" keeps the discount, charge and storno, closes the index
// and refund, and opens the concession type, rounding and names instead. Each call sets the
// complete state, so it may run at any time and in any order of changes.
void TTicketLineView::UpdateEnabling()
{
    const int kind = CommandType->currentIndex();
    const bool extended = kind != StandardKind;
    // Position 1 gives extended without l4, and position 2 gives both. A package type added after
    // them would count as "@L4" here.
    const bool l4 = extended && kind != ExtendedL3;
    DiscountType->setEnabled(extended);
    ChargeCheckBox->setEnabled(extended);
    StornoFlag->setEnabled(extended);
    ConcessionIndex->setEnabled(!l4);
    ConcessionRefund->setEnabled(kind == ExtendedL3);
    ConcessionType->setEnabled(l4);
    Rounding->setEnabled(l4);
    // The validity dates depend on their check boxes alone, whatever the package type.
    FValidFrom->setEnabled(ValidFromCheck->isChecked());
    FValidTo->setEnabled(ValidToCheck->isChecked());
    // From here on fields depend on controls whose enabling was set above, so these lines must
    // come after those. With "Rabat %" chosen, Discount is open for an extended package but closed
    // for the standard one, though the choice itself stays in the combo.
    Discount->setEnabled(IsEnabledFlag(DiscountType) && DiscountType->currentIndex() != 0);
    Charge->setEnabled(IsEnabledFlag(ChargeCheckBox) && ChargeCheckBox->isChecked());
    // The value also needs a concession other than "Brak", while the two names below need only the
    // "@L4" package.
    ConcessionValue->setEnabled(IsEnabledFlag(ConcessionType) && ConcessionType->currentIndex() != 0);
    ConcessionName->setEnabled(IsEnabledFlag(ConcessionType));
    ConcessionGroupName->setEnabled(IsEnabledFlag(ConcessionType));
}

// Reads every field regardless of its enabling. A discount chosen under "@L3" is thus still in
// params after a switch to the standard package, and CommandType goes along to tell the builder
// which package is meant.
void TTicketLineView::ButtonSendClick()
{
    TTicketLineParams params;
    // The six positions count from 0 in the order the constructor lists the items.
    params.CommandType = CommandType->currentIndex();
    params.TicketType = TicketType->currentIndex();
    params.TicketKind = TicketKind->currentIndex();
    // The order differs from the taxi receipt's close view: here 1 is "Rabat zł" and 2 is "Rabat
    // %", while there 1 is "Rabat %" and 3 is "Rabat zł". The positions must not be carried over
    // from one to the other.
    params.DiscountType = DiscountType->currentIndex();
    params.ConcessionType = ConcessionType->currentIndex();
    params.Rounding = Rounding->currentIndex();
    params.ChargeEnabled = ChargeCheckBox->isChecked();
    params.ConcessionRefund = ConcessionRefund->isChecked();
    params.Storno = StornoFlag->isChecked();
    // Names, amounts and rates are handed over as typed; this view does not parse or round them.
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
    // An unticked box leaves the parameter at its initial value, so the item can have a begin, an
    // end, both or neither. The pattern is meant for FormatDateTime: in Qt's own formats a
    // lower-case mm would mean minutes.
    if (ValidFromCheck->isChecked())
        params.ValidFrom = Protocol::Commands::Sales::FormatDateTime(FValidFrom->DateTime(), dayPattern);
    if (ValidToCheck->isChecked())
        params.ValidTo = Protocol::Commands::Sales::FormatDateTime(FValidTo->DateTime(), dayPattern);
    params.Passenger = Passenger->text();
    params.FromBusStop = FromBusStop->text();
    params.AwayCourse = AwayCourse->text();
    params.ToBusStop = ToBusStop->text();
    params.ReturnCourse = ReturnCourse->text();
    // Takes the editor's formatted text, so what the user sees there need not equal the string
    // that is sent.
    params.AdditionalInfo = FEditor->FormattedText();
    // Reading the form is finished by now; this section only builds, checks and executes. The
    // command needs the session's code page, so the session is fetched first, and params is
    // borrowed by reference, so the work must end before the method returns.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QByteArray command
            = Protocol::Commands::TicketLine::BuildTicketLineCommand(params, session.OutputCodePage());
        // Stands before the execution so that a command that cannot be framed stops here by an
        // exception and does not reach the device.
        Protocol::FrameCheck::CheckAllFramable({ command });
        session.ExecuteChecked(command);
    });
}

// The button row is placed first, as the information editor is stretched down to it. The rows
// follow 42 pixels apart from 22 to 316, and the information label takes the next step, 358.
void TTicketLineView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { CommandType, TicketType, TicketKind }, { CommandTypeLabel, TicketTypeLabel, TicketKindLabel });
    LayOutRow(64, { ArticleName }, { ArticleNameLabel });
    LayOutRow(106, { Quantity, Price, Amount, TaxRate }, { QuantityLabel, PriceLabel, AmountLabel, TaxRateLabel });
    // ChargeCheckBox stands where a label would, so the box that opens the Charge field is also
    // its caption.
    LayOutRow(148, { DiscountType, Discount, ConcessionIndex, Charge },
        { DiscountTypeLabel, DiscountLabel, ConcessionIndexLabel, ChargeCheckBox });
    // ConcessionRefund carries its own text and therefore gets no label.
    LayOutRow(190, { ConcessionType, Rounding, ConcessionValue, ConcessionRefund },
        { ConcessionTypeLabel, RoundingLabel, ConcessionValueLabel, nullptr });
    LayOutRow(232, { ConcessionName, ConcessionGroupName }, { ConcessionNameLabel, ConcessionGroupNameLabel });
    // The two check boxes act as captions of the dates they switch on. STORNO, a check box itself,
    // has none.
    LayOutRow(274, { FValidFrom, FValidTo, StornoFlag }, { ValidFromCheck, ValidToCheck, nullptr });
    LayOutRow(316, { Passenger, FromBusStop, AwayCourse, ToBusStop, ReturnCourse },
        { PassengerLabel, FromBusStopLabel, AwayCourseLabel, ToBusStopLabel, ReturnCourseLabel });
    AdditionalInfoLabel->setGeometry(Margin, 358, width() - 2 * Margin, AdditionalInfoLabel->height());
    // Stretching the host triggers the resize handler from the constructor, which fits the editor
    // into it; the editor is not placed here directly.
    StretchDownTo(AdditionalInfoHost, 375, ButtonSend->y());
}
