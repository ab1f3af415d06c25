/*
 * Reads the log from the device piece by piece and shows each piece as it arrives. The loop in
 * ButtonReadClick asks Request for the next command, parses the answer, and goes on until the
 * device marks the end or the user cancels. The level and module are taken from fixed tables by
 * combo position, so the language of the form does not reach the command.
 */
#include "Operations.Views.ReadLogs.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Device.Session.h"
#include "Operations.Views.LogLines.h"
#include "Protocol.Commands.Online.h"
#include "Translation.h"
#include "UI.Language.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>

namespace Online = Protocol::Commands::Online;
namespace LogLines = Operations::Views::LogLines;
using App::ExceptionGuard::Slot;

namespace {

constexpr int LogSelectorWidth = 180;
constexpr int LogSelectorHeight = 24;
// The distance between the left edges of the two selectors, not the gap: 196 less the width of 180
// leaves 16 between them.
constexpr int LogSelectorSpacing = 196;

// A template because the two tables are arrays of different lengths, and so of different types.
// The texts are left untranslated.
QStringList Items(const auto& texts)
{
    QStringList items;
    for (const char* text : texts)
        items << QString::fromLatin1(text);
    return items;
}

TDateTimeSelector* LogTimeSelector(QWidget* parent, const char* name, TDateTime value)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(QString::fromLatin1(name));
    selector->SetDataType(DateTimeSelector::dtDateTime);
    selector->SetDateTime(value);
    selector->resize(LogSelectorWidth, LogSelectorHeight);
    return selector;
}

// Looks the text up in the table instead of asking the combo, whose display may differ. Position 2
// of LogLevels gives "ERROR"; no selection, position -1, gives an empty string.
QString ItemText(const auto& texts, const QComboBox* combo)
{
    const int index = combo->currentIndex();
    return index >= 0 && index < int(texts.size()) ? QString::fromLatin1(texts[std::size_t(index)]) : QString();
}

} // namespace

// The starting range runs from the first day of 2000 to the last second of today, so today's
// entries are included.
TReadLogsView::TReadLogsView(QWidget* owner)
    : TCancellableReadView(owner, QStringLiteral(TRANSLATABLE("Odczyt logów procesów")),
        QStringLiteral(TRANSLATABLE("Odebrane dane")), QStringLiteral(TRANSLATABLE("Odbierz")), true)
    , LogLevelLabel(AddLabel(QStringLiteral("LogLevelLabel"), QStringLiteral(TRANSLATABLE("Poziom"))))
    , LogLevel(AddCombo(QStringLiteral("LogLevel"), Items(LogLevels), 0))
    , ModuleLabel(AddLabel(QStringLiteral("ModuleLabel"), QStringLiteral(TRANSLATABLE("Moduł"))))
    , Module(AddCombo(QStringLiteral("Module"), Items(Modules), 0))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Od daty i czasu"))))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QStringLiteral(TRANSLATABLE("Do daty i czasu"))))
    , FromDateAndTime(LogTimeSelector(this, "FromDateAndTime", Common::Conversions::EncodeDate(QDate(2000, 1, 1))))
    , ToDateAndTime(LogTimeSelector(this, "ToDateAndTime",
          Common::Conversions::EncodeDateTime(QDateTime(QDate::currentDate(), QTime(23, 59, 59)))))
{
    // Names the printer knows them by, in any language.
    UI::Language::KeepAsWritten(LogLevel);
    UI::Language::KeepAsWritten(Module);
    SaveButton->setText(QStringLiteral(TRANSLATABLE("Zapisz...")));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    connect(SaveButton, &QPushButton::clicked, this, Slot([this] { SaveButtonClick(); }));
    ArrangeControls();
}

QByteArray TReadLogsView::Request(bool first, int codePage) const
{
    // Within one read only the first flag changes from request to request, unless the user edits
    // the inputs meanwhile.
    return Online::BuildLogRequest(FromDateAndTime->DateTime(), ToDateAndTime->DateTime(),
        ItemText(LogLevels, LogLevel), ItemText(Modules, Module), first, codePage);
}

void TReadLogsView::ButtonReadClick()
{
    RunRead([this](TDeviceSession& session) {
        // Declared outside the try block because it is still needed after the catch.
        bool aborted = false;
        try {
            // There is no loop condition; the break below or an exception ends it. The step sets
            // first to false, so only the opening request carries true.
            for (bool first = true;; first = false) {
                // The user may change the inputs while the read runs.
                const TLogChunk chunk = Online::ParseLogChunk(
                    session.SendAndReceive(Request(first, session.OutputCodePage()), true, false),
                    QStringLiteral("@LOG"), session.InputCodePage());
                // The lines are shown before the end is tested, so those of the last piece are not
                // lost.
                const bool cancelled = ShowAndPump(LogLines::ChunkLines(chunk));
                if (chunk.EndOfData || cancelled)
                    break;
            }
        } catch (const ECommunicationAborted&) {
            // The user stopped a wait of the session: the read ends here.
            aborted = true;
        }
        // Both ways of stopping meet here: an aborted wait arrives as an exception, a cancel
        // between answers through Cancelled(). Other exceptions are not caught and pass on to
        // RunRead.
        if (aborted || Cancelled())
            ShowLines({ Translate(LogLines::CancelledLine) });
    });
}

void TReadLogsView::SaveButtonClick()
{
    SaveLinesAs(QStringLiteral(TRANSLATABLE("Do jakiego pliku zapisać logi procesów drukarki?")),
        QStringLiteral(TRANSLATABLE("Pliki logów procesów (*.lgp)|*.lgp|Wszystkie pliki (*.*)|*.*")),
        QStringLiteral("lgp"));
}

void TReadLogsView::ArrangeControls()
{
    LayOutRow(24, { LogLevel, Module }, { LogLevelLabel, ModuleLabel });
    // The selectors keep their spacing, as wide as their digits need.
    FromDateAndTime->setGeometry(Margin, 66 + 18, LogSelectorWidth, LogSelectorHeight);
    ToDateAndTime->setGeometry(FromDateAndTime->x() + FromDateAndTime->width() + LogSelectorSpacing - LogSelectorWidth,
        FromDateAndTime->y(), LogSelectorWidth, LogSelectorHeight);
    FromLabel->setGeometry(Margin, 66, FromDateAndTime->width(), FromLabel->height());
    // The labels copy the positions and widths of the selectors, so the selectors must be placed
    // first.
    ToLabel->setGeometry(ToDateAndTime->x(), FromLabel->y(), ToDateAndTime->width(), ToLabel->height());
    ArrangeMemoAndButtons(FromDateAndTime->y() + LogSelectorHeight + 6);
}
