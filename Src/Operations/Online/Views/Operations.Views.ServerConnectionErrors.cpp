/*
 * Fetches the printer's stored connection failures one request at a time and passes the parsed
 * lines to the base class's read run, stopping when the parser reports the last record or the
 * request limit is reached.
 */
#include "Operations.Views.ServerConnectionErrors.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QPushButton>

using App::ExceptionGuard::Slot;

TServerConnectionErrorsView::TServerConnectionErrorsView(QWidget* owner)
    : TLogLinesView(owner, QStringLiteral(TRANSLATABLE("Odczyt błędów połączeń z serwerami")))
{
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    ArrangeControls();
}

void TServerConnectionErrorsView::ButtonReadClick()
{
    RunRead([](TDeviceSession& session, QStringList& lines) {
        // The parser reports the end through its last argument; MaxRequests bounds the loop for a
        // printer that does not report it.
        for (int request = 0; request < MaxRequests; ++request) {
            bool finished = false;
            lines += Protocol::Commands::Online::ParseServerConnectionErrors(
                session.SendAndReceive(request == 0 ? "0?SErr" : "1?SErr", true, true), session.InputCodePage(),
                finished);
            if (finished)
                break;
        }
        lines << Translate(Operations::Views::LogLines::EndLine);
    });
}
