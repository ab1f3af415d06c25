#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A printer model with its logo capacity.
struct TGraphicDevice
{
    const char* DevName; // the model as shown
    const char* Keyword; // the printer's reported name is part of it
    const char* Version; // firmware that tells rows apart; empty for any
    int LineLen; // characters per printed line
    int GrCount; // logo slots; 0 when the model stores none
    int GrWidth; // the largest logo in pixels
    int GrHeight;
    bool Online; // a model of the online generation
    bool Default; // preferred initial choice
};

// The built-in models and how the connected one is recognised from its
// version answer ("#R" name "/" version) and its paper width ("3$I").
// Rows are positions in the table.
namespace Protocol::Commands::GraphicDevices {

constexpr int DeviceCount = 32;

const TGraphicDevice& Device(int row);
// DevName, with the capacity " (w x h - n grafik)" ("grafiki" for 1024).
QString DeviceCaption(const TGraphicDevice& device, bool withCapacity);
// The rows whose model stores logos, ascending.
QList<int> GraphicCapableRows();

// False (both empty) without "#R"; the name up to "/", upper-cased, the
// first "ORVANTA " taken out; the version up to ESC.
bool ParseDeviceName(const QByteArray& answer, QString& name, QString& version);
QList<int> FilterByKeyword(const QList<int>& rows, const QString& name);
// The rows without a version or whose version contains the one read.
QList<int> FilterByVersion(const QList<int>& rows, const QString& version);
// When a row's own version contains the one read, the rows that merely
// accept any version go: a firmware with its own row gets that row.
QList<int> PreferVersionedRows(const QList<int>& rows, const QString& version);
// The third CR-ended field after "3$I", trimmed; empty without "3$I".
QString ParsePaperWidth(const QByteArray& answer);
// The rows whose name holds width + " mm"; all of them for an empty width.
QList<int> FilterByPaperWidth(const QList<int>& rows, const QString& width);

} // namespace Protocol::Commands::GraphicDevices
