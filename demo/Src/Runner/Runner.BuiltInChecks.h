#pragma once

#include <QString>

#include <functional>

class TZelkFiscalPrinter;

// The runner's own checks, catalogued under names beginning with "@". Each
// reports every check it makes, passed or not, through the report sink; the
// error message is empty for a passed check.
namespace Runner::BuiltInChecks {

using TCheckReport = std::function<void(const QString& Context, bool Success, const QString& ErrorMessage)>;

// The control's error state as one text:
// "LastError=<n> (<text>) LastNativeError=<n> (<text>)".
QString ErrorInfo(TZelkFiscalPrinter& printer);

// "@Version": the device names itself and its version.
void CheckVersion(TZelkFiscalPrinter& printer, const TCheckReport& report);
// "@Clock": the device clock is within 10 minutes of the computer's.
void CheckClock(TZelkFiscalPrinter& printer, const TCheckReport& report);
// "@DeviceStatus": no hard errors, and the flags text agrees with the flags.
void CheckDeviceStatus(TZelkFiscalPrinter& printer, const TCheckReport& report);
// "@OptionsRoundTrip": the first, middle and last option read alone equal
// the list.
void CheckOptionsRoundTrip(TZelkFiscalPrinter& printer, const TCheckReport& report);
// "@ErrorPath": an item outside a receipt is refused with an error, and the
// device still beeps afterwards.
void CheckErrorPath(TZelkFiscalPrinter& printer, const TCheckReport& report);
// "@ReceiptReadBack": sells two items with Polish names and reads the
// receipt back. Prints a real receipt.
void CheckReceiptReadBack(TZelkFiscalPrinter& printer, const TCheckReport& report);

// Runs the check of that name (letter case ignored); false when there is
// none.
bool Run(const QString& name, TZelkFiscalPrinter& printer, const TCheckReport& report);

} // namespace Runner::BuiltInChecks
