/*
 * Offers two lists and sends the one printer command that their positions select. Configure stores
 * the spec and fills both lists, and the send click hands the two indexes to the command builder.
 * When the spec makes the second list dependent, UpdateSecondCombo holds it at its first item
 * until the first list leaves its own.
 */
#include "Operations.Views.DualCombo.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TDualComboView::TDualComboView(QWidget* owner)
    : TGenericView(owner)
    , Label1(AddLabel(QStringLiteral("Label1"), QStringLiteral(TRANSLATABLE("Pole")), 4, 28))
    , Combo1(AddCombo(QStringLiteral("Combo1"), QRect(4, 46, 435, 23)))
    , Label2(AddLabel(QStringLiteral("Label2"), QStringLiteral(TRANSLATABLE("Pole")), 4, 78))
    , Combo2(AddCombo(QStringLiteral("Combo2"), QRect(4, 96, 435, 23)))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    connect(Combo1, &QComboBox::currentIndexChanged, this, App::ExceptionGuard::Slot([this] { Combo1Change(); }));
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TDualComboView::Configure(int operationId, const QString& title, const TDualChoiceSpec& spec)
{
    FOperationId = operationId;
    // Stored before the fills, because filling Combo1 can emit its change signal and
    // UpdateSecondCombo then reads this spec.
    FSpec = spec;
    Title->setText(title);
    Label1->setText(spec.Label1);
    Label2->setText(spec.Label2);
    FillCombo(Combo1, spec.Items1);
    FillCombo(Combo2, spec.Items2);
    UpdateSecondCombo();
}

void TDualComboView::AfterLoadState()
{
    UpdateSecondCombo();
}

void TDualComboView::Combo1Change()
{
    UpdateSecondCombo();
}

void TDualComboView::UpdateSecondCombo()
{
    if (!FSpec.DependentSecond)
        return;
    // Index 0 and the -1 of an empty list both lock the second list: moving Combo1 from 2 to 0
    // disables Combo2 and returns it to 0.
    const bool usable = Combo1->currentIndex() > 0;
    Combo2->setEnabled(usable);
    if (!usable && Combo2->count() > 0)
        Combo2->setCurrentIndex(0);
}

void TDualComboView::ButtonSendClick()
{
    const QByteArray command
        = Protocol::Commands::DualChoice::BuildDualChoiceCommand(FSpec, Combo1->currentIndex(), Combo2->currentIndex());
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [this, command] { Device().ExecuteChecked(command); });
}
