/*
 * Collects a printer listing record by record and shows it in the result memo. The first request
 * comes from StartRequest and later ones from ContinueRequest, until the parser reports the end,
 * the limit is hit or the user aborts. The last two keep the lines read and add a closing marker,
 * while other errors empty the memo.
 */
#include "Operations.Views.PagedRead.h"

#include "App.ExceptionGuard.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.State.h"
#include "Protocol.Encoding.h"
#include "Translation.h"

#include <QLabel>
#include <QPushButton>

TPagedReadView::TPagedReadView(QWidget* owner)
    : TGenericReadView(owner, 28, ButtonLeft2)
{
    connect(ButtonRead, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonReadClick(); }));
}

void TPagedReadView::Configure(int operationId, const QString& title, const TPagedReadSpec& spec)
{
    FOperationId = operationId;
    FSpec = spec;
    Title->setText(title);
}

void TPagedReadView::ButtonReadClick()
{
    QStringList lines;
    bool aborted = false;
    bool truncated = false;
    const bool ran = RunReadClearingOnFailure([&] {
        TDeviceSession& session = Device();
        QByteArray request = FSpec.StartRequest;
        int count = 0;
        // The abort is caught in here, before RunReadClearingOnFailure could see it and clear the
        // memo.
        try {
            for (;;) {
                const QByteArray answer = session.SendAndReceive(request, FSpec.RequestHasCRC, FSpec.ResponseHasCRC);
                const TPagedReadResult result = FSpec.Parse
                    ? FSpec.Parse(Protocol::Encoding::DecodeFromPrinter(answer, session.InputCodePage()))
                    : TPagedReadResult { {}, true };
                lines += result.Lines;
                request = FSpec.ContinueRequest;
                ++count;
                // Counts answers, not lines. With a limit of 3, a third answer that reports the
                // end completes the listing; one that does not sets truncated.
                if (count >= FSpec.MaxRecords && !result.IsEnd) {
                    truncated = true;
                    break;
                }
                if (result.IsEnd)
                    break;
            }
        } catch (const ECommunicationAborted&) {
            // The user's abort is no error: what was read so far is shown.
            aborted = true;
        }
    });
    // Refused because another action runs: nothing was read, nothing changes.
    if (!ran)
        return;
    // Taken before a marker is added, so a marker alone does not enable copying; ShowLines would
    // count it as a line.
    const bool collected = !lines.isEmpty();
    if (aborted)
        lines << Translate(QStringLiteral("--- przerwano ---"));
    else if (truncated)
        lines << Common::Format(
            Translate(QStringLiteral("--- przerwano po %d rekordach (limit) ---")), FSpec.MaxRecords);
    Operations::Views::State::SetMemoLines(ResultMemo, lines);
    ButtonCopy->setEnabled(collected);
}
