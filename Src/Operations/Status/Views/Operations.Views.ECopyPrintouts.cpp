/*
 * Lets the user pick a kind of document, a source and a range, and sends the device one command
 * that prints the matching documents. Two date fields and two number fields share the same places
 * on the form, and RangeChange shows the pair that the range list asks for. ButtonSendClick
 * gathers all the fields into one parameter struct, and the command is built and executed inside
 * the busy wrapper.
 */
#include "Operations.Views.ECopyPrintouts.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Reports.h"
#include "Translation.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace {

// Must stay the position of "Według dat" in the items given to Range in the constructor; all code
// here that is not for this index means numbers.
constexpr int ByDates = 0;
constexpr int FieldWidth = 160;

// The field starts at today's date less the given number of days. The constructor passes 1 and 0,
// so a new form offers yesterday to today.
TDateTimeSelector* AddDate(QWidget* parent, int daysBack)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->SetDataType(DateTimeSelector::dtDate);
    selector->SetDateTime(Common::Conversions::EncodeDate(QDate::currentDate()) - daysBack);
    selector->resize(FieldWidth, 24);
    return selector;
}

} // namespace

TECopyPrintoutsView::TECopyPrintoutsView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Wydruki z kopii elektronicznej")))
    , DocumentsLabel(AddLabel(QStringLiteral("DocumentsLabel"), QStringLiteral(TRANSLATABLE("Rodzaje dokumentów"))))
    , Documents(AddCombo(QStringLiteral("Documents"),
          { QStringLiteral(TRANSLATABLE("Dowolne")), QStringLiteral(TRANSLATABLE("Paragony")),
              QStringLiteral(TRANSLATABLE("Raporty dobowe")), QStringLiteral(TRANSLATABLE("Wydruki niefiskalne")),
              QStringLiteral(TRANSLATABLE("Faktury")) },
          0))
    , SourceLabel(AddLabel(QStringLiteral("SourceLabel"), QStringLiteral(TRANSLATABLE("Źródło danych"))))
    , Source(AddCombo(QStringLiteral("Source"),
          { QStringLiteral(TRANSLATABLE("Kopia elektroniczna")), QStringLiteral(TRANSLATABLE("Pamięć podręczna")) }, 0))
    , RangeLabel(AddLabel(QStringLiteral("RangeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj zakresu"))))
    , Range(AddCombo(QStringLiteral("Range"),
          { QStringLiteral(TRANSLATABLE("Według dat")), QStringLiteral(TRANSLATABLE("Według numerów")) }, 0))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Od"))))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QStringLiteral(TRANSLATABLE("Do"))))
    , FromNumber(AddEdit(QStringLiteral("FromNumber"), QStringLiteral("1")))
    , ToNumber(AddEdit(QStringLiteral("ToNumber"), QStringLiteral("1")))
    , FromDate(AddDate(this, 1))
    , ToDate(AddDate(this, 0))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    // QComboBox emits activated only when the user picks an item, not when code sets the index.
    // That is why the constructor and AfterLoadState call RangeChange themselves.
    connect(Range, &QComboBox::activated, this, Slot([this] { RangeChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    RangeChange();
}

void TECopyPrintoutsView::RangeChange()
{
    const bool byDates = Range->currentIndex() == ByDates;
    // Both pairs lie on the same coordinates, so exactly one may be visible at a time.
    for (QWidget* field : std::initializer_list<QWidget*> { FromDate, ToDate }) {
        field->setVisible(byDates);
        field->setEnabled(byDates);
    }
    for (QWidget* field : std::initializer_list<QWidget*> { FromNumber, ToNumber }) {
        field->setVisible(!byDates);
        field->setEnabled(!byDates);
    }
}

void TECopyPrintoutsView::AfterLoadState()
{
    TDedicatedViewBase::AfterLoadState();
    // Loading may have changed the range list without a signal, so the visible pair is matched to
    // it again.
    RangeChange();
}

void TECopyPrintoutsView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TECopyPrintoutsView::ButtonSendClick()
{
    TECopyPrintoutsParams params;
    // The hidden pair is copied along with the visible one; the range index travels with them to
    // tell which pair counts.
    params.RangeIndex = Range->currentIndex();
    params.DocumentsIndex = Documents->currentIndex();
    params.SourceIndex = Source->currentIndex();
    params.FromDate = FromDate->DateTime();
    params.ToDate = ToDate->DateTime();
    // The numbers stay text and are only trimmed; this view does not check that they are numeric.
    params.FromNumber = FromNumber->text().trimmed();
    params.ToNumber = ToNumber->text().trimmed();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(
            Protocol::Commands::Reports::BuildECopyPrintoutsCommand(params, session.OutputCodePage()));
    });
}

void TECopyPrintoutsView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { Documents, Source }, { DocumentsLabel, SourceLabel });
    // Each field takes 160 pixels and a gap of 8, hence 168 and twice that. On a form 640 wide the
    // first field starts at 304, the second at 472, and 8 pixels stay free on the right.
    const int toLeft = width() - 168;
    const int fromLeft = width() - 336;
    for (QWidget* field : std::initializer_list<QWidget*> { FromDate, FromNumber })
        field->setGeometry(fromLeft, 83, FieldWidth, field->height());
    for (QWidget* field : std::initializer_list<QWidget*> { ToDate, ToNumber })
        field->setGeometry(toLeft, 83, FieldWidth, field->height());
    FromLabel->setGeometry(fromLeft, 66, FieldWidth, FromLabel->height());
    ToLabel->setGeometry(toLeft, 66, FieldWidth, ToLabel->height());
    // The list gets what is left of the first field, but on a narrow form never less than 60
    // pixels.
    const int rangeWidth = qMax(60, fromLeft - 8 - Margin);
    RangeLabel->setGeometry(Margin, 66, rangeWidth, RangeLabel->height());
    Range->setGeometry(Margin, 83, rangeWidth, Range->height());
}
