/*
 * Offers the error-handling modes in a list, starting at the configured one, and sends the chosen
 * mode to the device. The position in the list is the mode's number throughout: it is read from
 * the setting, cast to the session's enumeration and written back. The order of the mode texts
 * therefore has to follow that enumeration.
 */
#include "Operations.Views.ErrorHandling.h"

#include "App.ExceptionGuard.h"
#include "Configuration.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.Control.h"
#include "Translation.h"

#include <QComboBox>
#include <QPushButton>

namespace {

QStringList ModeTexts()
{
    QStringList texts;
    for (const char* text : Protocol::Commands::Control::ErrorHandlingModeTexts)
        texts << QString::fromUtf8(text);
    return texts;
}

} // namespace

TErrorHandlingView::TErrorHandlingView(QWidget* owner)
    : TDeviceFormView(owner, QStringLiteral(TRANSLATABLE("Obsługa błędów")))
    , ErrorHandlingType(AddList(QStringLiteral("ErrorHandlingType"), ModeTexts(), QRect(4, 24, 435, 23)))
    , ButtonSend(AddButton(QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")),
          QStringLiteral("fiscalprinterwrite"), ButtonLeft1))
{
    ErrorHandlingType->setMaxVisibleItems(16);
    namespace K = Configuration::Komunikacja;
    int mode = Configuration::Config().ReadInteger(QLatin1String(K::Section), QLatin1String(K::TrybObslugiBledow), 0);
    // A missing setting reads as 0, and a number outside the list, such as -1, is replaced by 0.
    if (mode < 0 || mode >= ErrorHandlingType->count())
        mode = 0;
    ErrorHandlingType->setCurrentIndex(mode);
    connect(ButtonSend, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonSendClick(); }));
}

void TErrorHandlingView::SaveState()
{
}

void TErrorHandlingView::LoadState()
{
}

void TErrorHandlingView::ButtonSendClick()
{
    const int value = ErrorHandlingType->currentIndex();
    // A combo box with nothing selected reports -1, which is no mode.
    if (value < 0)
        return;
    const bool sent = Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const TErrorHandlingMode previous = session.ErrorHandlingMode();
        session.SetErrorHandlingMode(TErrorHandlingMode(value));
        try {
            session.ApplyErrorHandlingMode();
        } catch (...) {
            // Rethrowing after the old mode is back keeps the failure visible to the wrapper and
            // leaves the setting below unwritten.
            session.SetErrorHandlingMode(previous);
            throw;
        }
    });
    if (!sent)
        return;
    namespace K = Configuration::Komunikacja;
    Configuration::Config().WriteInteger(QLatin1String(K::Section), QLatin1String(K::TrybObslugiBledow), value);
}
