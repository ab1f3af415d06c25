#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Translation.h"

#include <QStringList>

#include <functional>

struct TLogChunk;

// The reads of the update log and of the failed server connections: request
// after request until the printer reports the end, or at most MaxRequests
// (a printer that never reports it would hold the program for ever). The
// memo shows the lines once the read ends, also those read before a
// failure.
class TLogLinesView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    static constexpr int MaxRequests = 10000;

    TLogLinesView(QWidget* owner, const QString& title);

    // The read button only.
    void SetActionsEnabled(bool enabled) override;

    QLabel* const DataLabel;
    QPlainTextEdit* const Data;
    QPushButton* const ButtonRead;

protected:
    // Collects the lines of the whole read.
    using TRead = std::function<void(TDeviceSession& session, QStringList& lines)>;

    // Runs the read through the busy runner with the read button; afterwards,
    // also when it fails, the memo shows what it collected. The read's
    // exception passes on.
    void RunRead(const TRead& read);

    void ArrangeControls() override;
};

namespace Operations::Views::LogLines {

// The closing lines of a log read.
inline constexpr char EndLine[] = TRANSLATABLE("--- KONIEC ODCZYTU ---");
inline constexpr char CancelledLine[] = TRANSLATABLE("--- przerwano ---");

// What one answer of a log read shows: the end line (translated) at the end
// of the data, else the answer's log text, a memo line for each of its
// lines; nothing for an empty text.
QStringList ChunkLines(const TLogChunk& chunk);

} // namespace Operations::Views::LogLines
