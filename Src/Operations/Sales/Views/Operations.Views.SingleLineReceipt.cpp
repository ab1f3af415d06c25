#include "Operations.Views.SingleLineReceipt.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.AnswerRead.h"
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

namespace {

QString L(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSingleLineReceiptView::TSingleLineReceiptView(QWidget* owner)
    : TSalesView(owner, L(TRANSLATABLE("Paragon jednopozycyjny")))
    , PaymentTypeLabel(AddLabel(QStringLiteral("PaymentTypeLabel"), L(TRANSLATABLE("Typ płatności"))))
    , PaymentType(AddCombo(QStringLiteral("PaymentType"),
          { L(TRANSLATABLE("Gotówka")), L(TRANSLATABLE("Karta")), L(TRANSLATABLE("Czek")), L(TRANSLATABLE("Bon")),
              L(TRANSLATABLE("Inna")), L(TRANSLATABLE("Kredyt")), L(TRANSLATABLE("Konto klienta")),
              L(TRANSLATABLE("Waluta (protokół ORVANTA), Voucher (protokół \"Orvanta zgodny\")")),
              L(TRANSLATABLE("Przelew")), L(TRANSLATABLE("Mobilna")), QStringLiteral("Voucher") },
          0))
    , ArticleNameLabel(AddLabel(QStringLiteral("ArticleNameLabel"), L(TRANSLATABLE("Nazwa"))))
    , ArticleName(AddEdit(QStringLiteral("ArticleName"), QString()))
    , PTULabel(AddLabel(QStringLiteral("PTULabel"), QStringLiteral("PTU")))
    , PTU(AddEdit(QStringLiteral("PTU"), QString()))
    , QuantityLabel(AddLabel(QStringLiteral("QuantityLabel"), L(TRANSLATABLE("Ilość"))))
    , Quantity(AddEdit(QStringLiteral("Quantity"), QString()))
    , PriceLabel(AddLabel(QStringLiteral("PriceLabel"), L(TRANSLATABLE("Cena"))))
    , Price(AddEdit(QStringLiteral("Price"), QString()))
    , AmountLabel(AddLabel(QStringLiteral("AmountLabel"), L(TRANSLATABLE("Wartość"))))
    , Amount(AddEdit(QStringLiteral("Amount"), QString()))
    , PaymentAmountLabel(AddLabel(QStringLiteral("PaymentAmountLabel"), L(TRANSLATABLE("Kwota płatności"))))
    , PaymentAmount(AddEdit(QStringLiteral("PaymentAmount"), QString()))
    , PaymentDescriptionLabel(AddLabel(QStringLiteral("PaymentDescriptionLabel"), L(TRANSLATABLE("Opis płatności"))))
    , PaymentDescription(AddEdit(QStringLiteral("PaymentDescription"), QString()))
    , ReceiptNumberLabel(AddLabel(QStringLiteral("ReceiptNumberLabel"), L(TRANSLATABLE("Numer paragonu"))))
    , ReceiptNumber(AddEdit(QStringLiteral("ReceiptNumber"), QString()))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), L(TRANSLATABLE("Wyślij i odbierz numer")),
          QStringLiteral("fiscalprinterwrite")))
{
    ReceiptNumber->setReadOnly(true);
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
}

int TSingleLineReceiptView::SendButtonWidth() const
{
    return qMax(120, QFontMetrics(ButtonSend->font()).horizontalAdvance(ButtonSend->text()) + 56);
}

void TSingleLineReceiptView::ButtonSendClick()
{
    ReceiptNumber->clear();
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this] {
        TDeviceSession& session = Device();
        const QByteArray command = SingleLineReceipt::BuildSingleLineReceiptCommand(PaymentType->currentIndex(),
            ArticleName->text(), Quantity->text(), PTU->text(), Price->text(), Amount->text(), PaymentAmount->text(),
            PaymentDescription->text(), session.OutputCodePage());
        const QByteArray answer = Operations::Views::AnswerRead::ReadAnswer(
            session, command, false, false, SingleLineReceipt::AnswerMarker);
        ReceiptNumber->setText(SingleLineReceipt::ParseReceiptNumber(
            Protocol::Encoding::DecodeFromPrinter(answer, session.InputCodePage())));
    });
}

void TSingleLineReceiptView::ArrangeControls()
{
    ButtonSend->resize(SendButtonWidth(), ButtonSend->height());
    LayOutButtons({ ButtonSend });
    LayOutRow(22, { PaymentType }, { PaymentTypeLabel });
    LayOutRow(62, { ArticleName }, { ArticleNameLabel });
    LayOutRow(102, { PTU, Quantity, Price, Amount }, { PTULabel, QuantityLabel, PriceLabel, AmountLabel });
    LayOutRow(142, { PaymentAmount, PaymentDescription }, { PaymentAmountLabel, PaymentDescriptionLabel });
    LayOutRow(182, { ReceiptNumber }, { ReceiptNumberLabel });
}
