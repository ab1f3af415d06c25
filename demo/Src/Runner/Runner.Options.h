#pragma once

#include "Runner.Types.h"

#include <QString>
#include <QStringList>

// The options of one test run and their command-line form:
//
//     ZelkFiscalPrinterLibDemo /test[=safe|full|list] [/port=<string>] [/driver=<name>] [/out=<folder>]
//         [/only=<a,b;c>] [/skip=<...>] [/timeout=<ms>] [/stop] [/long] [/external] [/config]
//         [/deletes] [/fiscal] [/operator] [/pc2]
struct TTestRunOptions
{
    static constexpr qint32 StandardTimeout = 15000;

    TTestMode Mode = tmSafe;
    // The test classes allowed in this run.
    TTestFlags IncludeFlags;
    QStringList Only;
    QStringList Skip;
    bool StopOnFailure = false;
    qint32 DefaultTimeout = 0;
    QString ResultsFolder;
    QString PortConfigString;
    QString Driver;
    // A device is connected to the printer's PC2 port.
    bool PC2Peer = false;

    // Clears everything, then the mode, the standard time-out and the mode's
    // classes: safe allows prints and zerototals, full every class but
    // operator, list every class.
    void Init(TTestMode mode);

    // False when the arguments (without the program's name) hold no "test"
    // switch; nothing else is read then.
    static bool FromCommandLine(const QStringList& arguments, TTestRunOptions& options);
};

namespace Runner::Options {

// A switch is an argument of two characters or more beginning with "-" or
// "/": "/name" (value empty) or "/name=value" and "/name:value", the name
// compared ignoring case. The first matching argument wins.
bool FindSwitch(const QStringList& arguments, const QString& name, QString& value);

// Split at every "," and ";", each piece trimmed; empty pieces are kept.
QStringList SplitPatterns(const QString& text);

// A non-empty pattern equal to the row's method or group (letter case
// ignored), or ending in "*" with the method beginning with the rest.
bool MatchesAny(const TTestDef& def, const QStringList& patterns);

} // namespace Runner::Options
