/*
 * Sends a fixed request and shows its answer, with an optional reset that is followed by a fresh
 * read. Configure takes the requests from the spec and shows or hides the reset button; both
 * clicks add the session's ignored parameter when the spec asks for it.
 */
#include "Operations.Views.Read.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"

#include <QLabel>
#include <QPushButton>

TReadView::TReadView(QWidget* owner)
    : TGenericReadView(owner, 28, ButtonLeft3)
    , ButtonReset(AddButton(QStringLiteral("ButtonReset"), QStringLiteral(TRANSLATABLE("Wyzeruj")),
          QStringLiteral("fiscalprinternew"), ButtonLeft2))
{
    ButtonReset->setVisible(false);
    connect(ButtonRead, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonReadClick(); }));
    connect(ButtonReset, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonResetClick(); }));
}

void TReadView::Configure(int operationId, const QString& title, const TReadSpec& spec)
{
    FOperationId = operationId;
    FSpec = spec;
    Title->setText(title);
    ButtonReset->setVisible(!spec.ResetRequest.isEmpty());
}

void TReadView::SetActionsEnabled(bool enabled)
{
    TGenericReadView::SetActionsEnabled(enabled);
    // Applies to a hidden button too, as visibility and enabled state are independent.
    ButtonReset->setEnabled(enabled);
}

void TReadView::ButtonReadClick()
{
    // Lives in this method until ReadAndShow returns, which is what lets the lambda hold it by
    // reference.
    const QByteArray request = WithIgnoredParameter(FSpec.Request, FSpec.PrefixIgnoredParameter);
    ReadAndShow([&](const TDeviceSession&) { return request; }, true, FSpec.ResponseHasCRC, FSpec.Parse);
}

void TReadView::ButtonResetClick()
{
    // The method is public, so it can be called while the button is hidden.
    if (FSpec.ResetRequest.isEmpty())
        return;
    const QByteArray request = WithIgnoredParameter(FSpec.ResetRequest, FSpec.PrefixIgnoredParameter);
    Operations::Views::Busy::RunBusyDisabling(ButtonReset, [&] { Device().ExecuteChecked(request); });
    ButtonReadClick();
}
