/*
 * Fetches the update log part by part inside the base view's RunRead, adding each parsed chunk's
 * lines to the list it supplies.
 */
#include "Operations.Views.ReadUpgradeLogs.h"

#include "App.ExceptionGuard.h"
#include "Device.Session.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"

#include <QPushButton>

using App::ExceptionGuard::Slot;

TReadUpgradeLogsView::TReadUpgradeLogsView(QWidget* owner)
    : TLogLinesView(owner, QStringLiteral(TRANSLATABLE("Odczyt logów aktualizacji")))
{
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    ArrangeControls();
}

void TReadUpgradeLogsView::ButtonReadClick()
{
    RunRead([](TDeviceSession& session, QStringList& lines) {
        for (int request = 0; request < MaxRequests; ++request) {
            // The first request opens the log and the later ones continue it. MaxRequests bounds
            // the loop if no chunk carries the end mark; the lines gathered by then stay in the
            // list.
            const QByteArray answer = session.SendAndReceive(request == 0 ? "#LOG1/" : "#LOG2/", true, false);
            const TLogChunk chunk
                = Protocol::Commands::Online::ParseLogChunk(answer, QStringLiteral("#LOG"), session.InputCodePage());
            lines += Operations::Views::LogLines::ChunkLines(chunk);
            if (chunk.EndOfData)
                return;
        }
    });
}
