#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One named value of a control call or of a result object. A secret value
// (a password, a key) is never shown: logs, AsString texts and the call
// journal read "***" in its place.
struct TZelkField
{
    QString Name;
    QVariant Value;
    bool Secret = false;
    // Shown in place of Value when set: a value that holds secrets in part
    // (a list of options, some of them passwords) shows those as "***".
    QVariant Shown {};
};

using TZelkFields = QList<TZelkField>;

namespace Control::Values {

constexpr char16_t LineBreak[] = u"\r\n";

// A value as the control prints it: "True"/"False", currency with four
// decimals, numbers and texts as they are, lists as "[a, b]" and maps as
// "{key=value, ...}".
QString FormatValue(const QVariant& value);

// "Name: value" lines joined by CR LF, secrets masked.
QString AsString(const TZelkFields& fields);

// "Name(A=1, B=\"text\")" with texts quoted and secrets masked; the form of
// the transmission log and the call journal.
QString FormatCall(const QString& name, const TZelkFields& arguments);

} // namespace Control::Values

// The base of the control's result objects: value classes whose fields are
// listed in a fixed order, printed by AsString.
class TZelkObject
{
public:
    virtual ~TZelkObject() = default;
    virtual TZelkFields Fields() const = 0;
    QString AsString() const { return Control::Values::AsString(Fields()); }
};
