#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// One row of a device error table: the printer's error code and its Polish
// text (translated by the caller for display).
struct TDeviceErrorText
{
    qint32 Code;
    const char* Message;
};

namespace Protocol::Errors {

// Both tables are sorted by code and shown as they are by the error list.
extern const std::array<TDeviceErrorText, 258> GeneralErrorTexts;
// The pharmacy sale commands' errors; codes 41 to 58 also appear above with
// other texts, and the general ones win in a lookup.
extern const std::array<TDeviceErrorText, 36> PharmacyErrorTexts;

// The Polish text of an error code; empty for 0 and for a code neither table
// knows.
QString GetErrorText(qint32 code);

} // namespace Protocol::Errors
