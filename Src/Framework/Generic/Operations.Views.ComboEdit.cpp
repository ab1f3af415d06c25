/*
 * Builds one command from a list index and a typed text, encoded for the device's output code
 * page, and sends it. The operation id given to Configure selects the special cases: 114 locks the
 * list, and 209 ties the text's length limit to the list choice. Configure prepares the view, and
 * AfterLoadState applies the same rules again to restored inputs.
 */
#include "Operations.Views.ComboEdit.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.CharSets.h"
#include "Translation.h"
#include "UI.InputFilters.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TComboEditView::TComboEditView(QWidget* owner)
    : TGenericView(owner)
    , ComboLabel(AddLabel(QStringLiteral("ComboLabel"), QStringLiteral(TRANSLATABLE("Wybór")), 4, 28))
    , ValueCombo(AddCombo(QStringLiteral("ValueCombo"), QRect(4, 46, 435, 23)))
    , EditLabel(AddLabel(QStringLiteral("EditLabel"), QStringLiteral(TRANSLATABLE("Pole")), 4, 78))
    , ValueEdit(AddEdit(QStringLiteral("ValueEdit"), QRect(4, 96, 435, 23)))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TComboEditView::Configure(int operationId, const QString& title, const TComboEditSpec& spec)
{
    FOperationId = operationId;
    Title->setText(title);
    ComboLabel->setText(spec.ComboLabel);
    EditLabel->setText(spec.EditLabel);
    FillCombo(ValueCombo, spec.Items);
    if (operationId == 114) {
        // The printer takes the tax number only.
        ComboLabel->setEnabled(false);
        ValueCombo->setEnabled(false);
    }
    if (operationId == 209) {
        ValueEdit->setToolTip(QString::fromUtf8(UI::InputFilters::QRCodeInputHint));
        // Connected after the list is filled, so filling does not trigger it; the call at the end
        // of Configure sets the first limit.
        connect(ValueCombo, &QComboBox::currentIndexChanged, this,
            App::ExceptionGuard::Slot([this] { UpdateQRCodeRule(); }));
    }
    UpdateQRCodeRule();
}

void TComboEditView::AfterLoadState()
{
    // The list is disabled for this operation, so the user could not correct a restored index; the
    // first item is forced. An empty list has no item to select.
    if (FOperationId == 114 && ValueCombo->count() > 0)
        ValueCombo->setCurrentIndex(0);
    UpdateQRCodeRule();
}

void TComboEditView::UpdateQRCodeRule()
{
    if (FOperationId != 209)
        return;
    // Index 1 allows 271 characters; every other index, including -1 for no selection, gets the
    // smaller limit of 106.
    const int maxLength = ValueCombo->currentIndex() == 1 ? 271 : 106;
    UI::InputFilters::AttachCharFilter(ValueEdit, Protocol::CharSets::PrintableRule(maxLength));
}

void TComboEditView::ButtonSendClick()
{
    const QByteArray command = Protocol::Commands::ComboEdit::BuildComboEditCommand(
        FOperationId, ValueCombo->currentIndex(), ValueEdit->text(), Device().OutputCodePage());
    // An empty command means there is nothing to send.
    if (command.isEmpty())
        return;
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this, command] { Device().ExecuteChecked(command); });
}
