/*
 * Reads the configuration changes between two moments and hands the lines to the base view for
 * showing. The constructor sets up the range selectors under the base view's layout. A click runs
 * the read within the busy run and shows a result only if that run reports success.
 */
#include "Operations.Views.ConfigChanges.h"

#include "App.ExceptionGuard.h"
#include "DateTimeSelector.h"
#include "Operations.Views.Busy.h"
#include "Protocol.Commands.ConfigChanges.h"
#include "Translation.h"

#include <QDate>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTime>

namespace ConfigChanges = Protocol::Commands::ConfigChanges;

namespace {

TDateTimeSelector* Selector(QWidget* parent, const char* name, int top, const QDateTime& value)
{
    auto* selector = new TDateTimeSelector(parent);
    selector->setObjectName(QString::fromLatin1(name));
    selector->SetDataType(DateTimeSelector::dtDateTime);
    selector->SetDateTime(Common::Conversions::EncodeDateTime(value));
    selector->setGeometry(56, top, 211, 24);
    return selector;
}

} // namespace

// The range starts 365 days back at 00:00:00 and ends today at 23:59:59, so both border days are
// covered whole.
TConfigChangesView::TConfigChangesView(QWidget* owner)
    : TRecordReadView(owner, QStringLiteral(TRANSLATABLE("Zmiany konfiguracji kasy")))
    , FromLabel(AddLabel(QStringLiteral("FromLabel"), QStringLiteral(TRANSLATABLE("Od")), 8, 28))
    , FromDateTime(Selector(this, "FromDateTime", 24, QDateTime(QDate::currentDate().addDays(-365), QTime(0, 0, 0))))
    , ToLabel(AddLabel(QStringLiteral("ToLabel"), QStringLiteral(TRANSLATABLE("Do")), 8, 58))
    , ToDateTime(Selector(this, "ToDateTime", 54, QDateTime(QDate::currentDate(), QTime(23, 59, 59))))
{
    // From 8, a width of 44 ends the label at 52, 4 short of the selector at 56.
    FromLabel->resize(44, FromLabel->height());
    ToLabel->resize(44, ToLabel->height());
    // The lower selector ends at 54 + 24 = 78, which leaves 8 above the memo.
    PlaceMemo(86);
    connect(ButtonRead, &QPushButton::clicked, this, App::ExceptionGuard::Slot([this] { ButtonReadClick(); }));
}

void TConfigChangesView::ButtonReadClick()
{
    TConfigChangesRead read;
    // On false the lines are still empty and are not shown as if they were an answer.
    const bool ran = Operations::Views::Busy::RunBusyDisabling(ButtonRead,
        [&] { read = ConfigChanges::ReadConfigChanges(Device(), FromDateTime->DateTime(), ToDateTime->DateTime()); });
    if (ran)
        ShowRead(read.Lines, read.LimitReached, ConfigChanges::RecordLimit);
}

QString TConfigChangesView::RecordRefusal() const
{
    return QStringLiteral(TRANSLATABLE("Odczyt zmian konfiguracji nie może być nagrany; wykonaj go z jego widoku."));
}
