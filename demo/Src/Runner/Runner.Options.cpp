/*
 * Reads the arguments of a test run into its options and matches catalogue rows against the user's
 * patterns. FromCommandLine looks for the test switch first, lets Init lay down the mode's
 * defaults and then puts the other switches on top, searching for each with FindSwitch. Patterns
 * are only split at that point; MatchesAny applies them later, one row at a time.
 */
#include "Runner.Options.h"

namespace Runner::Options {

bool FindSwitch(const QStringList& arguments, const QString& name, QString& value)
{
    // Cleared before the search, so a value left by an earlier search cannot pass for this one's.
    value.clear();
    for (const QString& argument : arguments) {
        if (argument.size() < 2 || (argument.at(0) != QLatin1Char('-') && argument.at(0) != QLatin1Char('/')))
            continue;
        const QString part = argument.mid(1);
        if (part.compare(name, Qt::CaseInsensitive) == 0)
            return true;
        // The separator must stand right after the name: for "test", "test=full" has "=" at index
        // 4 and gives "full" from index 5, while "testing" does not match.
        if (part.size() > name.size()
            && (part.at(name.size()) == QLatin1Char(':') || part.at(name.size()) == QLatin1Char('='))
            && part.left(name.size()).compare(name, Qt::CaseInsensitive) == 0) {
            value = part.mid(name.size() + 1);
            return true;
        }
    }
    return false;
}

QStringList SplitPatterns(const QString& text)
{
    QString unified = text;
    unified.replace(QLatin1Char(';'), QLatin1Char(','));
    QStringList pieces = unified.split(QLatin1Char(','));
    for (QString& piece : pieces)
        piece = piece.trimmed();
    return pieces;
}

bool MatchesAny(const TTestDef& def, const QStringList& patterns)
{
    for (const QString& pattern : patterns) {
        // SplitPatterns keeps empty pieces, so "/only=," gives a list that is not empty and yet
        // matches no row.
        if (pattern.isEmpty())
            continue;
        if (pattern.compare(def.Method, Qt::CaseInsensitive) == 0
            || pattern.compare(def.Group, Qt::CaseInsensitive) == 0)
            return true;
        // A lone "*" leaves an empty beginning and matches every row. Groups are compared only
        // whole.
        if (pattern.endsWith(QLatin1Char('*')) && def.Method.startsWith(pattern.chopped(1), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace Runner::Options

void TTestRunOptions::Init(TTestMode mode)
{
    *this = TTestRunOptions();
    Mode = mode;
    DefaultTimeout = StandardTimeout;
    switch (mode) {
    case tmSafe:
        IncludeFlags = tfPrints | tfZeroTotals;
        break;
    case tmFull:
        IncludeFlags = TTestFlags::FromBits(0xFF) - tfOperator;
        break;
    case tmList:
        IncludeFlags = TTestFlags::FromBits(0xFF);
        break;
    }
}

bool TTestRunOptions::FromCommandLine(const QStringList& arguments, TTestRunOptions& options)
{
    using Runner::Options::FindSwitch;
    QString value;
    if (!FindSwitch(arguments, QStringLiteral("test"), value))
        return false;
    // A bare switch or an unknown word keeps the safe mode.
    TTestMode mode = tmSafe;
    if (value.compare(QLatin1String("full"), Qt::CaseInsensitive) == 0)
        mode = tmFull;
    else if (value.compare(QLatin1String("list"), Qt::CaseInsensitive) == 0)
        mode = tmList;
    // Init resets the whole object, so it has to come before the switches below.
    options.Init(mode);

    if (FindSwitch(arguments, QStringLiteral("port"), value) && !value.isEmpty())
        options.PortConfigString = value;
    if (FindSwitch(arguments, QStringLiteral("driver"), value) && !value.isEmpty())
        options.Driver = value;
    if (FindSwitch(arguments, QStringLiteral("out"), value) && !value.isEmpty())
        options.ResultsFolder = value;
    if (FindSwitch(arguments, QStringLiteral("only"), value) && !value.isEmpty())
        options.Only = Runner::Options::SplitPatterns(value);
    if (FindSwitch(arguments, QStringLiteral("skip"), value) && !value.isEmpty())
        options.Skip = Runner::Options::SplitPatterns(value);
    if (FindSwitch(arguments, QStringLiteral("timeout"), value) && !value.isEmpty()) {
        bool ok = false;
        const int timeout = value.toInt(&ok);
        // Text that is no number gives 15000 ms; 0 or a negative number passes here and is
        // replaced in the runner's constructor.
        options.DefaultTimeout = ok ? timeout : StandardTimeout;
    }
    options.StopOnFailure = FindSwitch(arguments, QStringLiteral("stop"), value);
    const struct
    {
        const char* Name;
        TTestFlag Flag;
    } classes[] = { { "long", tfLong }, { "external", tfExternal }, { "config", tfConfig }, { "deletes", tfDeletes },
        { "fiscal", tfFiscal }, { "operator", tfOperator } };
    // These switches only add classes to the mode's own.
    for (const auto& entry : classes)
        if (FindSwitch(arguments, QLatin1String(entry.Name), value))
            options.IncludeFlags.Include(entry.Flag);
    options.PC2Peer = FindSwitch(arguments, QStringLiteral("pc2"), value);
    return true;
}
