/*
 * Reads the printer's events for a range of dates or record numbers and shows the lines as they
 * arrive. The index of RangeType drives everything: UpdateRangeControls shows the matching pair of
 * fields, and ButtonReadClick tests the same index to choose the command. The base class's RunRead
 * supplies the session, and its ShowAndPump receives the lines.
 */
#include "Operations.Views.Events.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Protocol.Commands.Events.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;
namespace Events = Protocol::Commands::Events;

namespace {

TDateTimeSelector* EventsDateSelector(QWidget* parent, const char* name, const QDate& date)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(QString::fromLatin1(name));
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->SetDateTime(Common::Conversions::EncodeDate(date));
    selector->resize(180, 24);
    return selector;
}

} // namespace

TEventsView::TEventsView(QWidget* owner)
    : TCancellableReadView(owner, QStringLiteral(TRANSLATABLE("Odczyt zdarzeń")),
        QStringLiteral(TRANSLATABLE("Zdarzenia")), QStringLiteral(TRANSLATABLE("Odbierz")), true)
    , RangeTypeLabel(AddLabel(QStringLiteral("RangeTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj zakresu"))))
    , RangeType(AddCombo(QStringLiteral("RangeType"),
          { QStringLiteral(TRANSLATABLE("Zakres określony za pomocą dat")),
              QStringLiteral(TRANSLATABLE("Zakres określony za pomocą numerów")) },
          0))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Od"))))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QStringLiteral(TRANSLATABLE("Do"))))
    , FromNumber(AddEdit(QStringLiteral("FromNumber"), QString()))
    , ToNumber(AddEdit(QStringLiteral("ToNumber"), QString()))
    , FromDate(EventsDateSelector(this, "FromDate", QDate::currentDate().addDays(-365)))
    , ToDate(EventsDateSelector(this, "ToDate", QDate::currentDate()))
{
    // The activated signal comes only from a user's choice, not from an index set in code, so the
    // constructor and AfterLoadState call UpdateRangeControls themselves.
    connect(RangeType, &QComboBox::activated, this, Slot([this] { UpdateRangeControls(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    UpdateRangeControls();
    ArrangeControls();
}

// The base class goes first, so that the fields shown follow the index as it stands after loading.
void TEventsView::AfterLoadState()
{
    TCancellableReadView::AfterLoadState();
    UpdateRangeControls();
}

void TEventsView::UpdateRangeControls()
{
    const bool byDates = RangeType->currentIndex() == 0;
    FromDate->setVisible(byDates);
    ToDate->setVisible(byDates);
    FromNumber->setVisible(!byDates);
    ToNumber->setVisible(!byDates);
}

// Both pairs of fields are copied before the read starts, though only the pair for the chosen
// range is used. The lambda holds these locals by reference, so it must not outlive this call.
void TEventsView::ButtonReadClick()
{
    const bool byDates = RangeType->currentIndex() == 0;
    const TDateTime from = FromDate->DateTime();
    const TDateTime to = ToDate->DateTime();
    const QString fromNumber = FromNumber->text();
    const QString toNumber = ToNumber->text();
    RunRead([&](TDeviceSession& session) {
        const QByteArray range = byDates
            ? Events::BuildDateRangeCommand(from, to)
            : Events::BuildNumberRangeCommand(fromNumber, toNumber, session.OutputCodePage());
        // What ShowAndPump returns is handed back to ReadEvents for each batch of lines.
        Events::ReadEvents(session, range, [this](const QStringList& lines) { return ShowAndPump(lines); });
    });
}

void TEventsView::SaveButtonClick()
{
    SaveLinesAs(QStringLiteral(TRANSLATABLE("Do jakiego pliku zapisać odczytane zdarzenia?")));
}

void TEventsView::ArrangeControls()
{
    LayOutRow(24, { RangeType }, { RangeTypeLabel });
    LayOutRow(66, { FromNumber, ToNumber }, { FromLabel, ToLabel });
    // The date selectors lie exactly over the number edits, so LayOutRow must have placed the
    // edits first. The memo starts 30 pixels below their top, which leaves 6 under the 24-pixel
    // selectors.
    FromDate->setGeometry(FromNumber->x(), FromNumber->y(), 180, 24);
    ToDate->setGeometry(ToNumber->x(), ToNumber->y(), 180, 24);
    ArrangeMemoAndButtons(FromNumber->y() + 30);
}
