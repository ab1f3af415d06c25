/*
 * Sells one article as a complete receipt and shows the receipt number that the device returns. A
 * click clears the old number, builds one command from the fields, sends it and waits for the
 * answer. The answer is decoded with the session's input code page, parsed and put in the
 * read-only number field. The command itself is built with the output code page, so the two
 * directions are handled separately.
 */
#include "Operations.Views.SingleLineReceipt.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.SingleLineReceipt.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace SingleLineReceipt = Protocol::Commands::SingleLineReceipt;
using App::ExceptionGuard::Slot;

// The position of a payment type is passed to the command builder as it is, counting from 0:
// "Gotówka" gives 0, "Przelew" 8 and "Voucher" 10. Inserting or moving an entry changes the value
// sent for those after it.
TSingleLineReceiptView::TSingleLineReceiptView(QWidget* owner)
    : TSalesView(owner, QString::fromUtf8(TRANSLATABLE("Paragon jednopozycyjny")))
    , PaymentTypeLabel(AddLabel(QStringLiteral("PaymentTypeLabel"), QString::fromUtf8(TRANSLATABLE("Typ płatności"))))
    , PaymentType(AddCombo(QStringLiteral("PaymentType"),
          { QString::fromUtf8(TRANSLATABLE("Gotówka")), QString::fromUtf8(TRANSLATABLE("Karta")),
              QString::fromUtf8(TRANSLATABLE("Czek")), QString::fromUtf8(TRANSLATABLE("Bon")),
              QString::fromUtf8(TRANSLATABLE("Inna")), QString::fromUtf8(TRANSLATABLE("Kredyt")),
              QString::fromUtf8(TRANSLATABLE("Konto klienta")),
              QString::fromUtf8(TRANSLATABLE("Waluta (protokół ORVANTA), Voucher (protokół \"Orvanta zgodny\")")),
              QString::fromUtf8(TRANSLATABLE("Przelew")), QString::fromUtf8(TRANSLATABLE("Mobilna")),
              QStringLiteral("Voucher") },
          0))
    , ArticleNameLabel(AddLabel(QStringLiteral("ArticleNameLabel"), QString::fromUtf8(TRANSLATABLE("Nazwa"))))
    , ArticleName(AddEdit(QStringLiteral("ArticleName"), QString()))
    , PTULabel(AddLabel(QStringLiteral("PTULabel"), QStringLiteral("PTU")))
    , PTU(AddEdit(QStringLiteral("PTU"), QString()))
    , QuantityLabel(AddLabel(QStringLiteral("QuantityLabel"), QString::fromUtf8(TRANSLATABLE("Ilość"))))
    , Quantity(AddEdit(QStringLiteral("Quantity"), QString()))
    , PriceLabel(AddLabel(QStringLiteral("PriceLabel"), QString::fromUtf8(TRANSLATABLE("Cena"))))
    , Price(AddEdit(QStringLiteral("Price"), QString()))
    , AmountLabel(AddLabel(QStringLiteral("AmountLabel"), QString::fromUtf8(TRANSLATABLE("Wartość"))))
    , Amount(AddEdit(QStringLiteral("Amount"), QString()))
    , PaymentAmountLabel(
          AddLabel(QStringLiteral("PaymentAmountLabel"), QString::fromUtf8(TRANSLATABLE("Kwota płatności"))))
    , PaymentAmount(AddEdit(QStringLiteral("PaymentAmount"), QString()))
    , PaymentDescriptionLabel(
          AddLabel(QStringLiteral("PaymentDescriptionLabel"), QString::fromUtf8(TRANSLATABLE("Opis płatności"))))
    , PaymentDescription(AddEdit(QStringLiteral("PaymentDescription"), QString()))
    , ReceiptNumberLabel(
          AddLabel(QStringLiteral("ReceiptNumberLabel"), QString::fromUtf8(TRANSLATABLE("Numer paragonu"))))
    , ReceiptNumber(AddEdit(QStringLiteral("ReceiptNumber"), QString()))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QString::fromUtf8(TRANSLATABLE("Wyślij i odbierz numer")),
          QStringLiteral("fiscalprinterwrite")))
{
    // The number comes only from the device's answer; read-only stops typing but still lets the
    // user select and copy it.
    ReceiptNumber->setReadOnly(true);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

// Measures the caption in the button's own font, so a longer translation widens the button. A text
// 60 wide gives 116 and is raised to 120; one 130 wide gives 186.
int TSingleLineReceiptView::SendButtonWidth() const
{
    return qMax(120, QFontMetrics(ButtonSend->font()).horizontalAdvance(ButtonSend->text()) + 56);
}

void TSingleLineReceiptView::ButtonSendClick()
{
    // Cleared before the exchange, so that a send that fails midway doesn't leave the previous
    // receipt's number on show.
    ReceiptNumber->clear();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        // Quantity goes before PTU here, although PTU comes first on screen. The text arguments
        // share one type, so a swapped pair would compile and put values in the wrong places.
        const QByteArray command = SingleLineReceipt::BuildSingleLineReceiptCommand(PaymentType->currentIndex(),
            ArticleName->text(), Quantity->text(), PTU->text(), Price->text(), Amount->text(), PaymentAmount->text(),
            PaymentDescription->text(), session.OutputCodePage());
        // The answer is needed for the receipt number, hence an exchange that returns the reply.
        const QByteArray answer = session.SendAndReceive(command, false, false);
        ReceiptNumber->setText(SingleLineReceipt::ParseReceiptNumber(
            Protocol::Encoding::DecodeFromPrinter(answer, session.InputCodePage())));
    });
}

void TSingleLineReceiptView::ArrangeControls()
{
    // The width is set before the buttons are laid out, so that the layout works with the final
    // size. It is recalculated on each arrangement and follows a changed caption or font.
    ButtonSend->resize(SendButtonWidth(), ButtonSend->height());
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { PaymentType }, { PaymentTypeLabel });
    LayOutRow(62, { ArticleName }, { ArticleNameLabel });
    LayOutRow(102, { PTU, Quantity, Price, Amount }, { PTULabel, QuantityLabel, PriceLabel, AmountLabel });
    LayOutRow(142, { PaymentAmount, PaymentDescription }, { PaymentAmountLabel, PaymentDescriptionLabel });
    LayOutRow(182, { ReceiptNumber }, { ReceiptNumberLabel });
}
