/*
 * Sends a discount for one receipt line, given by its index, value and an optional description.
 * The button's click goes through the exception guard to ButtonSendClick, which reads the three
 * fields, builds one command in the session's output code page and executes it while the busy
 * wrapper holds the button.
 */
#include "Operations.Views.DiscountFromTEVO.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.MOSK.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;

TDiscountFromTEVOView::TDiscountFromTEVOView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Rabat naliczony do pozycji paragonu")))
    , PositionIndexLabel(
          AddLabel(QStringLiteral("PositionIndexLabel"), QString::fromUtf8(TRANSLATABLE("Indeks pozycji"))))
    , PositionIndex(AddEdit(QStringLiteral("PositionIndex"), QStringLiteral("1")))
    , DiscountValueLabel(
          AddLabel(QStringLiteral("DiscountValueLabel"), QString::fromUtf8(TRANSLATABLE("Wartość rabatu"))))
    , DiscountValue(AddEdit(QStringLiteral("DiscountValue"), QStringLiteral("10")))
    , DescriptionLabel(AddLabel(QStringLiteral("DescriptionLabel"), QString::fromUtf8(TRANSLATABLE("Opis"))))
    , Description(AddEdit(QStringLiteral("Description"), QString()))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite")))
{
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

// The texts are passed on as typed, an empty description included. This form checks neither the
// index nor the value, so any such check rests with the builder or the device.
void TDiscountFromTEVOView::ButtonSendClick()
{
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(Protocol::Commands::MOSK::BuildDiscountFromTEVOCommand(
            PositionIndex->text(), DiscountValue->text(), Description->text(), session.OutputCodePage()));
    });
}

void TDiscountFromTEVOView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    // Fields and labels are paired by position, so both lists must keep the same order.
    LayOutRow(22, { PositionIndex, DiscountValue, Description },
        { PositionIndexLabel, DiscountValueLabel, DescriptionLabel });
}
