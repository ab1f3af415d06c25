/*
 * Shows a small form with a report kind, a shift and a cashier, and turns a press of the send
 * button into one device command. The click handler copies the three inputs, then runs the command
 * inside the busy wrapper, adding the cash name and code page from the device session. The typed
 * text is handed on unchanged, and no state is kept beyond the controls.
 */
#include "Operations.Views.ShiftReport.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Reports.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The last combo argument preselects index 1, so the non-resetting report is the default and a
// resetting one has to be picked on purpose.
TShiftReportView::TShiftReportView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Raport zmiany bez form płatności")))
    , ReportTypeLabel(AddLabel(QStringLiteral("ReportTypeLabel"), QStringLiteral(TRANSLATABLE("Rodzaj raportu"))))
    , ReportType(AddCombo(QStringLiteral("ReportType"),
          { QStringLiteral(TRANSLATABLE("Zerujący")), QStringLiteral(TRANSLATABLE("Niezerujący")) }, 1))
    , ShiftLabel(AddLabel(QStringLiteral("ShiftLabel"), QStringLiteral(TRANSLATABLE("Zmiana"))))
    , Shift(AddEdit(QStringLiteral("Shift"), QStringLiteral("01")))
    , CashierLabel(AddLabel(QStringLiteral("CashierLabel"), QStringLiteral(TRANSLATABLE("Kasjer"))))
    , Cashier(AddEdit(QStringLiteral("Cashier"), QStringLiteral("003")))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TShiftReportView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TShiftReportView::ButtonSendClick()
{
    const int reportType = ReportType->currentIndex();
    const QString shift = Shift->text();
    const QString cashier = Cashier->text();
    // The lambda captures the locals by reference, so it has to finish before this handler
    // returns.
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        // Only the cash name of the settings: the cashier is the one typed.
        session.ExecuteChecked(Protocol::Commands::Reports::BuildShiftReportCommand(
            reportType, shift, cashier, session.OptionalCashName(), session.OutputCodePage()));
    });
}

void TShiftReportView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    LayOutRow(24, { ReportType }, { ReportTypeLabel });
    LayOutRow(66, { Shift, Cashier }, { ShiftLabel, CashierLabel });
}
