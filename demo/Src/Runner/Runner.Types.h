#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The test runner's enumerations, sets, name tables and records.

enum TTestFlag : quint8
{
    tfFiscal, // writes to fiscal memory (daily reports, fiscal programming)
    tfOperator, // needs a person at the device
    tfConfig, // changes the device's configuration
    tfDeletes, // deletes data stored in the device
    tfLong, // long printouts or long transfers
    tfExternal, // needs an outside party (hub, payment terminal, PC2 device)
    tfPrints, // prints on paper
    tfZeroTotals // runs only while the sale totals are zero
};

enum TCapability : quint8
{
    capAny,
    capOnline,
    capOnline3,
    capECopy,
    capInvoices,
    capPharmacy,
    capMKI,
    capKESTROOnline2,
    capAnimations,
    capPC2Peer,
    capUnsupported
};

enum TTestMode : quint8
{
    tmSafe,
    tmFull,
    tmList
};

enum TTestOutcome : quint8
{
    toPassed,
    toFailed,
    toError,
    toSkipped
};

// A set of an enumeration held in the bits of TBits, bit i for ordinal i.
template <typename TEnum, typename TBits> class TEnumSet
{
public:
    constexpr TEnumSet() = default;
    constexpr TEnumSet(TEnum member)
        : FBits(TBits(TBits(1) << unsigned(member)))
    {
    }
    static constexpr TEnumSet FromBits(TBits bits)
    {
        TEnumSet set;
        set.FBits = bits;
        return set;
    }

    constexpr TBits Bits() const { return FBits; }
    constexpr bool Contains(TEnum member) const { return (FBits >> unsigned(member)) & 1U; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr void Include(TEnum member) { FBits = TBits(FBits | TEnumSet(member).FBits); }

    constexpr TEnumSet operator|(TEnumSet other) const { return FromBits(TBits(FBits | other.FBits)); }
    // The members of this set that are not in the other.
    constexpr TEnumSet operator-(TEnumSet other) const { return FromBits(TBits(FBits & ~other.FBits)); }
    constexpr bool operator==(const TEnumSet&) const = default;

private:
    TBits FBits = 0;
};

using TTestFlags = TEnumSet<TTestFlag, quint8>;
using TCapabilities = TEnumSet<TCapability, quint16>;

constexpr TTestFlags operator|(TTestFlag a, TTestFlag b)
{
    return TTestFlags(a) | TTestFlags(b);
}

// One catalogue row.
struct TTestDef
{
    QString Group;
    // The host command's name, or a built-in check's name beginning with "@".
    QString Method;
    QString Caption;
    TTestFlags Flags;
    TCapability Needs = capAny;
    // Milliseconds; 0 or less uses the run's default.
    qint32 Timeout = 0;
};

struct TTestResult
{
    TTestDef Def;
    TTestOutcome Outcome = toPassed;
    QString Reason;
    qint32 OkCount = 0;
    qint32 FailCount = 0;
    QString Details; // several lines
    QString LogExcerpt; // several lines
    qint32 Duration = 0; // milliseconds
};

namespace Runner::Types {

constexpr std::array<const char*, 8> FlagNames
    = { "fiscal", "operator", "config", "deletes", "long", "external", "prints", "zerototals" };
constexpr std::array<const char*, 11> CapabilityNames = { "any", "online", "online3", "ecopy", "invoices", "pharmacy",
    "mki", "kestroonline2", "animations", "pc2peer", "unsupported" };
constexpr std::array<const char*, 4> OutcomeNames = { "PASS", "FAIL", "ERROR", "SKIP" };

// The names of the set flags joined by ","; "-" for none.
QString FlagsToText(TTestFlags flags);
// The names of the set capabilities joined by ","; empty for none.
QString CapabilitiesToText(TCapabilities capabilities);
QString CapabilityName(TCapability capability);
QString OutcomeName(TTestOutcome outcome);
// The text on one line: its control characters and line separators shown
// as the traffic log shows them ("<LF>"), so that a string echoed from the
// command line cannot break a line of the report or of standard error.
QString OneLine(const QString& text);

} // namespace Runner::Types
