/*
 * Reads whichever request is chosen in a list and shows the answer in the result memo. Configure
 * fills the list with one caption per variant, and the click uses the list's index to find that
 * variant, whose own CRC flags and parser drive the read.
 */
#include "Operations.Views.ReadCombo.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TReadComboView::TReadComboView(QWidget* owner)
    : TGenericReadView(owner, 76, ButtonLeft2)
    , ComboLabel(AddLabel(QStringLiteral("ComboLabel"), QStringLiteral(TRANSLATABLE("Pole")), 4, 28))
    , ValueCombo(AddCombo(QStringLiteral("ValueCombo"), QRect(4, 46, 435, 23)))
{
    connect(ButtonRead, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonReadClick(); }));
}

void TReadComboView::Configure(int operationId, const QString& title, const TReadComboSpec& spec)
{
    FOperationId = operationId;
    FSpec = spec;
    Title->setText(title);
    ComboLabel->setText(spec.ComboLabel);
    QStringList captions;
    for (const TReadVariant& variant : spec.Variants)
        captions << variant.Caption;
    // Captions stay in the order of Variants, so a list index is also the index of its variant.
    FillCombo(ValueCombo, captions);
}

void TReadComboView::ButtonReadClick()
{
    const int index = ValueCombo->currentIndex();
    // A list without items gives -1 here.
    if (index < 0 || index >= FSpec.Variants.size())
        return;
    const TReadVariant variant = FSpec.Variants[index];
    const QByteArray request = WithIgnoredParameter(variant.Request, variant.PrefixIgnoredParameter);
    ReadAndShow(
        [&](const TDeviceSession&) { return request; }, variant.RequestHasCRC, variant.ResponseHasCRC, variant.Parse);
}
