#pragma once

#include "Protocol.Commands.Reads.ComboTable.h"

// The device-information read: seventeen kinds of information, each read
// with one request and shown as "label: value" lines.
namespace Protocol::Commands::DeviceInfo {

// A fresh spec on each call; the parsers keep no state.
TReadComboSpec BuildDeviceInfoReadSpec();

// Appends the translated line (label and value apart, indentation kept).
void AddInfoLine(QStringList& lines, const QString& text);

// "Tak" or "Nie".
QString YesNoText(bool flag);

} // namespace Protocol::Commands::DeviceInfo
