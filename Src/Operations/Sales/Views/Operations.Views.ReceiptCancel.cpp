/*
 * Sends the command that cancels a transaction, with two optional parts the user switches on by
 * check boxes. Each box enables its own control, and the same box's state is passed to the command
 * builder as the flag for that part. Cash and cashier names and the code page come from the device
 * session at the moment of sending.
 */
#include "Operations.Views.ReceiptCancel.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Transaction.h"
#include "Translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

// The position of an item in EndType is what the command builder receives, so items must not be
// sorted or merged, even the two that share a text.
TReceiptCancelView::TReceiptCancelView(QWidget* owner)
    : TSalesView(owner, QStringLiteral(TRANSLATABLE("Anulowanie transakcji")))
    , UseEndType(AddCheck(QStringLiteral("UseEndType"), QStringLiteral(TRANSLATABLE("Sposób zakończenia"))))
    // Items 0 and 1 read the same: the printer knows both end types.
    , EndType(AddCombo(QStringLiteral("EndType"),
          { QStringLiteral(TRANSLATABLE("Zakończenie drukowania i wysunięcie papieru")),
              QStringLiteral(TRANSLATABLE("Zakończenie drukowania i wysunięcie papieru")),
              QStringLiteral(TRANSLATABLE("Wydrukowanie nagłówka nowego paragonu")) },
          0))
    , UseSystemNumber(AddCheck(QStringLiteral("UseSystemNumber"), QStringLiteral(TRANSLATABLE("Numer systemowy"))))
    , SystemNumber(AddEdit(QStringLiteral("SystemNumber"), QString()))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    // Toggled is emitted only on a change, so the handlers do not run for the initial state and
    // both controls are disabled by hand.
    EndType->setEnabled(false);
    SystemNumber->setEnabled(false);
    connect(UseEndType, &QCheckBox::toggled, this, Slot([this] { UseEndTypeClick(); }));
    connect(UseSystemNumber, &QCheckBox::toggled, this, Slot([this] { UseSystemNumberClick(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

void TReceiptCancelView::UseEndTypeClick()
{
    // Disabling keeps the chosen item, which is there again when the box is checked once more.
    EndType->setEnabled(UseEndType->isChecked());
}

void TReceiptCancelView::UseSystemNumberClick()
{
    SystemNumber->setEnabled(UseSystemNumber->isChecked());
}

void TReceiptCancelView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // The end type and the number are passed whether or not their boxes are checked; the flag
        // in front of each tells the builder if it counts. The number goes over as typed, without
        // a check here.
        session.ExecuteChecked(Protocol::Commands::Transaction::BuildCancelTransactionCommand(UseEndType->isChecked(),
            EndType->currentIndex(), UseSystemNumber->isChecked(), SystemNumber->text(), session.OptionalCashName(),
            session.OptionalCashierName(), session.OutputCodePage()));
    });
}

void TReceiptCancelView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    // Each control sits 20 below its box, at 24 and 44, then at 76 and 96, so a taller box would
    // run into the control under it.
    UseEndType->setGeometry(Margin, 24, width() - 2 * Margin, UseEndType->height());
    EndType->setGeometry(Margin, 44, width() - 2 * Margin, EndType->height());
    UseSystemNumber->setGeometry(Margin, 76, width() - 2 * Margin, UseSystemNumber->height());
    SystemNumber->setGeometry(Margin, 96, width() - 2 * Margin, SystemNumber->height());
}
