#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// How a printer parameter is edited.
enum TPrinterParamKind
{
    pkEdit, // free text or number
    pkCombo, // one option; the value is the option's position
    pkBitmask, // a set of options; option i is bit i of the value
    pkWlanSsid, // a Wi-Fi network name
    pkUnsupported // shown only; no row of the table has it
};

// A value that cannot go into the write command; nothing was sent.
PELMAR_DECLARE_EXCEPTION(EPrinterSettingInvalid, Exception)

// One row of the printer-parameter table. A combo row without options
// (the printer's value list is not known) shows and takes the raw number.
struct TPrinterParam
{
    int Index = 0;
    TPrinterParamKind Kind = pkEdit;
    QString Name; // Polish; translated when shown
    QStringList Items;
    QString Hint;
    QString DefaultValue; // option position for combos, bit sum for bit sets
};

// One parameter value as read from or written to the printer.
struct TPrinterSetting
{
    int Index = 0;
    QString Value;
};

// The settings of one answer, and whether it carried "^c".
struct TPrinterSettingsAnswer
{
    bool Answered = false;
    QList<TPrinterSetting> Settings;
};

// The printer's print-look parameters that printout previews draw with.
struct TCodePrintParams
{
    int QRScale = 4; // parameter 39
    int QRVersion = 0; // parameter 40
    int QRErrorLevel = 3; // parameter 41
    int BarcodeHeight = 100; // parameter 33
    bool ThinFont = false; // parameter 34 not 0
};

namespace Protocol::Commands::PrinterSettings {

// A fresh copy of the whole table, in ascending Index.
QList<TPrinterParam> GetPrinterParams();

// "^c": reads every parameter.
QByteArray BuildReadAllSettingsRequest();
// "0;1^c<from>/<to>/"; the bounds are not checked.
QByteArray BuildReadSettingsRangeRequest(int fromIndex, int toIndex);

// The index/value pairs after the first "^c" of an answer, the values decoded
// from the printer's code page; an index that is no number reads -1. Never
// raises.
QList<TPrinterSetting> ParseSettingsAnswer(const QByteArray& answer, int inputCodePage);
TPrinterSettingsAnswer ParsePrinterSettingsAnswer(const QByteArray& answer, int inputCodePage);

// "<count>^c" and for each setting "<index>" CR "<value>" CR; values are
// encoded into the printer's code page. A value holding any control character
// (CR or LF would end its line early and write the rest as further settings,
// ESC could start a frame) raises EPrinterSettingInvalid.
QByteArray BuildWriteSettingsCommand(const QList<TPrinterSetting>& settings, int outputCodePage);

// The parameters whose values are passwords or PINs (the WLAN and PPP
// passwords, the SIM and Bluetooth PINs, the HTTP and proxy passwords, the
// menu lock passwords): secrets, never logged or recorded in the clear.
bool IsSecretParam(int index);
// The bytes of a write command or of a read answer ("^c" and index/value
// lines after it; a payload or a whole frame) with the value of every
// secret parameter replaced by "***"; anything else comes back unchanged.
QByteArray MaskSecretSettings(const QByteArray& data);

// The option text at a position; empty outside the option list.
QString ItemTextOf(const TPrinterParam& param, int itemIndex);
// The position (as text) of the first option equal to the text; for a
// parameter without options a decimal number stands for itself; otherwise
// the row's default.
QString ValueOfItemText(const TPrinterParam& param, const QString& itemText);
// The options whose bit is set, joined with ", ".
QString BitmaskText(const TPrinterParam& param, int flags);

// The row's default as an integer; fallback without the row or a number.
int GetParamDefaultInt(int index, int fallback);

constexpr int CodePrintParamsFirstIndex()
{
    return 32;
}
constexpr int CodePrintParamsLastIndex()
{
    return 41;
}

TCodePrintParams DefaultCodePrintParams();
// Copies the numeric values of parameters 33, 34, 39, 40 and 41.
void ApplyCodePrintSettings(const QList<TPrinterSetting>& settings, TCodePrintParams& params);

} // namespace Protocol::Commands::PrinterSettings
