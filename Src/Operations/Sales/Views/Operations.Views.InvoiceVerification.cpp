/*
 * Collects an invoice's data and items in a form and has the printer check them in one run of
 * commands: a begin, one command per item, then an end carrying the invoice's data. The form is
 * read only when the button is pressed, and the whole run is built and checked before its first
 * command goes out. The item grid is saved and loaded by separate calls beside those of the base
 * class, under a shared prefix.
 */
#include "Operations.Views.InvoiceVerification.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.SelectorDate.h"
#include "Protocol.Commands.InvoiceVerification.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.StringGrid.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace InvoiceVerification = Protocol::Commands::InvoiceVerification;
using App::ExceptionGuard::Slot;

namespace {

// Saving and loading must pass the same prefix; changing it would leave grids stored earlier
// unread.
const QString GridPrefix = QStringLiteral("G");

TDateTimeSelector* AddDateAndTime(QWidget* parent)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(QStringLiteral("FDateAndTime"));
    selector->SetDataType(DateTimeSelector::dtDateTime);
    selector->SetDateTime(Common::Conversions::EncodeDateTime(QDateTime::currentDateTime()));
    selector->resize(180, 24);
    return selector;
}

} // namespace

// The grid gets one row more than DataRowCount because row 0 holds the headings, which leaves rows
// 1 to 100 for items.
TInvoiceVerificationView::TInvoiceVerificationView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Weryfikacja faktury")))
    , DateAndTimeLabel(AddLabel(QStringLiteral("DateAndTimeLabel"), QStringLiteral(TRANSLATABLE("Data i czas"))))
    , CodeLabel(AddLabel(QStringLiteral("CodeLabel"), QStringLiteral(TRANSLATABLE("Kod"))))
    , Code(AddEdit(QStringLiteral("Code"), QString()))
    , UniqueIdLabel(AddLabel(QStringLiteral("UniqueIdLabel"), QStringLiteral(TRANSLATABLE("Numer unikatowy"))))
    , UniqueId(AddEdit(QStringLiteral("UniqueId"), QString()))
    , InvoiceNumberLabel(AddLabel(QStringLiteral("InvoiceNumberLabel"), QStringLiteral(TRANSLATABLE("Numer faktury"))))
    , InvoiceNumber(AddEdit(QStringLiteral("InvoiceNumber"), QString()))
    , PTUAmountLabel(AddLabel(QStringLiteral("PTUAmountLabel"), QStringLiteral(TRANSLATABLE("Wartość PTU"))))
    , PTUAmount(AddEdit(QStringLiteral("PTUAmount"), QString()))
    , SaleAmountLabel(AddLabel(QStringLiteral("SaleAmountLabel"), QStringLiteral(TRANSLATABLE("Wartość brutto"))))
    , SaleAmount(AddEdit(QStringLiteral("SaleAmount"), QString()))
    , InvoiceItemsLabel(AddLabel(QStringLiteral("InvoiceItemsLabel"), QStringLiteral(TRANSLATABLE("Pozycje faktury"))))
    , InvoiceItems(AddGrid(QStringLiteral("InvoiceItems"), DataRowCount + 1, 2, 160))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
    , FDateAndTime(AddDateAndTime(this))
{
    InvoiceItems->SetCells(0, 0, QStringLiteral(TRANSLATABLE("Nazwa")));
    InvoiceItems->SetCells(1, 0, QStringLiteral("PTU"));
    InvoiceItems->setColumnWidth(1, 80);
    // Refits the name column whenever the viewport changes size, which also happens without a call
    // of ArrangeControls, for example when a scroll bar appears.
    OnResized(InvoiceItems->viewport(), [this] { FitColumn(InvoiceItems, 0, 160); });
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TInvoiceVerificationView::SaveState()
{
    TSalesView::SaveState();
    SaveGridState(InvoiceItems, GridPrefix);
}

void TInvoiceVerificationView::LoadState()
{
    TSalesView::LoadState();
    LoadGridState(InvoiceItems, GridPrefix);
}

// Only sending needs the printer; the fields and the grid stay editable while actions are
// disabled.
void TInvoiceVerificationView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TInvoiceVerificationView::ButtonSendClick()
{
    TInvoiceCheckEndParams end;
    // A date and time the selector cannot read is refused before anything
    // is opened on the printer.
    if (!Operations::Views::SelectorDate::TryTakeDate(*FDateAndTime, end.DateTime))
        return;
    end.Code = Code->text();
    end.UniqueId = UniqueId->text();
    end.InvoiceNumber = InvoiceNumber->text();
    end.PTUAmount = PTUAmount->text();
    end.SaleAmount = SaleAmount->text();
    // The lambda holds end and the other locals by reference, so it must have finished before this
    // method returns.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        QList<QByteArray> commands { InvoiceVerification::BuildInvoiceCheckBeginCommand() };
        // The first empty name ends the list, even if later rows are filled: names in rows 1, 2
        // and 4 give a begin, two items and an end, and row 4 is not sent. The test does not trim,
        // so a name of one blank still counts as an item.
        for (int row = InvoiceItems->FixedRows(); row < InvoiceItems->RowCount(); ++row) {
            const QString name = InvoiceItems->Cells(0, row);
            if (name.isEmpty())
                break;
            commands << InvoiceVerification::BuildInvoiceCheckItemCommand(
                name, InvoiceItems->Cells(1, row), session.OutputCodePage());
        }
        commands << InvoiceVerification::BuildInvoiceCheckEndCommand(end, session.OutputCodePage());
        // Checks the complete list before anything is sent. An error raised here or while building
        // a command therefore leaves no verification open on the printer.
        Protocol::FrameCheck::CheckAllFramable(commands);
        // A failing item ends the run: the verification stays open on the
        // printer, as the printer expects its end only after every item.
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}

// Buttons are placed first because the grid's lower bound comes from ButtonSend. That bound is at
// least 288: with the button at 250 the grid still gets 208 to 288, with the button at 400 it gets
// 208 to 400.
void TInvoiceVerificationView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    DateAndTimeLabel->setGeometry(Margin, 22, 180, DateAndTimeLabel->height());
    FDateAndTime->setGeometry(DateAndTimeLabel->x(), DateAndTimeLabel->y() + 17, 180, 24);
    LayOutRow(64, { Code }, { CodeLabel });
    LayOutRow(106, { UniqueId, InvoiceNumber }, { UniqueIdLabel, InvoiceNumberLabel });
    LayOutRow(148, { PTUAmount, SaleAmount }, { PTUAmountLabel, SaleAmountLabel });
    InvoiceItemsLabel->setGeometry(Margin, 190, width() - 2 * Margin, InvoiceItemsLabel->height());
    StretchDownTo(InvoiceItems, 208, qMax(ButtonSend->y(), 208 + 80));
    FitColumn(InvoiceItems, 0, 160);
}
