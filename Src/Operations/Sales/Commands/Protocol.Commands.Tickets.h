#pragma once

#include "Common.Conversions.h"
#include "Common.Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A ticket printer's concession table (fare reductions, each in a
// concession group), its group table, the extra texts of a ticket receipt,
// the ticket reports and the concession values kept in the daily reports.
struct TConcessionRow
{
    QString Index;
    QString Group;
    QString Value;
    bool IsAmount = false; // an amount in złoty, else a percentage
    QString Name;
};

struct TConcessionGroupRow
{
    QString Index;
    QString Name;
};

// An answer without its marker.
PELMAR_DECLARE_EXCEPTION(ETicketsInvalid, Exception)

namespace Protocol::Commands::Tickets {

// Requests without parameters.
inline constexpr char ConcessionIndexesRequest[] = "110#s";
inline constexpr char ConcessionGroupsRequest[] = "111#s";
inline constexpr char ConcessionValuesRequest[] = "116#s";

// The markers of the answers.
inline constexpr char ConcessionIndexesMarker[] = "110#X";
inline constexpr char ConcessionGroupsMarker[] = "111#X";
inline constexpr char ConcessionDataMarker[] = "112#X";
inline constexpr char ConcessionValuesMarker[] = "113#X";

// Counts an answer gives are taken up to this many; whatever a printer
// claims beyond it sizes nothing.
constexpr int MaxAnswerCount = 10000;

// Rows per "1@R" command.
constexpr int ConcessionsPerCommand = 20;

// "1@R" commands of at most 20 rows each: Index "/" Group "/" Value ("," as
// ".", "$" after an amount) "/" Name CR. No rows give the single "1@R".
QList<QByteArray> BuildConcessionsCommands(const QList<TConcessionRow>& rows, int codePage);
// "112;" index "#s".
QByteArray BuildConcessionDataRequest(int index);
// "2@R" and Index "/" Name CR for each group.
QByteArray BuildConcessionGroupsCommand(const QList<TConcessionGroupRow>& groups, int codePage);
// "@I" text CR.
QByteArray BuildAdditionalTicketInfoCommand(const QString& text, int codePage);
// "0@L" text CR.
QByteArray BuildTicketItemClosureCommand(const QString& text, int codePage);
// The report code of a kind: "20" to "24" for 0 to 4, "20" for any other.
QString TicketReportCode(int kind);
// "YY;MM;DD;" of both dates, the report code, "#o", cashier CR, cash desk CR.
QByteArray BuildTicketReportCommand(
    int kind, TDateTime fromDate, TDateTime toDate, const QString& cashier, const QString& cashDesk, int codePage);
// "115#s" and both dates "YYYY-MM-DD" each ended by CR.
QByteArray BuildDailyReportsRangeRequest(TDateTime fromDate, TDateTime toDate);
// "114#s" from "/" to "/".
QByteArray BuildDailyReportsNumberRangeRequest(const QString& fromNumber, const QString& toNumber, int codePage);

// The parsers read from just after the first marker, the answer decoded
// already; fields that are missing read as empty, numbers that are none as
// 0. An answer without its marker raises ETicketsInvalid.

// "110#X" count ";" and count fields ended by "/".
QList<int> ParseConcessionIndexes(const QString& answer);
// "112#X" Index "/" Group "/" Value "/" two fields "/" Name CR; a value
// ending in "$" is an amount.
TConcessionRow ParseConcessionData(const QString& answer);
// "111#X" count ";" and count pairs Index "/" Name CR.
QList<TConcessionGroupRow> ParseConcessionGroups(const QString& answer);

struct TConcessionValues
{
    QStringList Lines; // translated, label and value apart
    bool Last = false; // report number "0": no further block
};

// One block of "113#X": report number "/", its date and time CR, the count
// of active concessions "/" and per concession its index, value and how
// often it was given, each ended by "/".
TConcessionValues ParseConcessionValues(const QString& answer);

} // namespace Protocol::Commands::Tickets
