#pragma once

#include "Common.Conversions.h"
#include "Control.Types.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <random>
#include <utility>

class TZelkFiscalPrinter;

// What the demonstration commands share besides the control: demo files and
// the work folder, bitmaps fitted to a printout, the generated animation
// picture, small formatting routines, and the one place where dates and
// numbers take the system's formats. The window's helper members
// (AssetPath, WorkFilePath, FittedBitmapFile, ...) hand these the program's
// folder and the control's log folder.
namespace Commands::Helpers {

// A demo file or folder: next to the program, else in its parent, else its
// grandparent; when none holds it, the path next to the program (callers
// test it for existence). "\" in the name counts as "/".
QString AssetPath(const QString& programFolder, const QString& relativeName);

// The folder files of the commands go to: workFolder trimmed, when it is set
// and exists or can be made, else the temporary folder. A folder part of
// the file name is created; a name ending in "\" or "/" names a subfolder,
// whose path (with its separator) comes back.
QString WorkFilePath(const QString& workFolder, const QString& fileName);

// Bitmaps larger than this on disk, or with more pixels or a longer side,
// are refused before they are read.
constexpr qint64 MaxBitmapFileBytes = qint64(64) * 1024 * 1024;
constexpr qint64 MaxBitmapPixels = qint64(40) * 1000 * 1000;
constexpr int MaxBitmapSide = 20000;

// The bitmap itself when it is at most maxWidth wide; else a copy scaled to
// maxWidth on a white canvas in one bit per pixel, its height rounded half
// to even and at least 1, saved under the file's name in fittedFolder.
// Empty when anything fails (an unreadable, absurdly large or unsaveable
// bitmap, a width below 1).
QString FittedBitmapFile(const QString& fileName, int maxWidth, const QString& fittedFolder);

// The height of a picture scaled from sourceWidth to width: rounded half to
// even, at least 1.
int FittedHeight(int sourceWidth, int sourceHeight, int width);

// The picture of the animation commands: 480 x 272, white, a black frame,
// "ORVANTA" and a line of text.
QImage AnimationPicture();

// The printout graphic width of a device by its name: 384 for 57 mm paper
// (MALVO, TIRSA), 400 for MARNI, else 576.
int DeviceGraphicWidthFor(const QString& deviceName);

// The names of the set bits 0 to 13 of a PC2 notification mode, each after
// one blank; " (brak)" when none of them is set.
QString PC2ModeToStr(int mode);

// The check of an ECR-PC frame: the characters' codes, each shifted left by
// its position (from 0) modulo 9, XOR-ed into 16 bits; 4 upper-case
// hexadecimal digits.
QString ECRCRC(const QString& frame);

// Capital letters A to Z drawn uniformly.
QString GenerateRandomName(std::mt19937& generator, int nameLength = 16);
// The process's generator; the commands that use it seed it from the clock.
std::mt19937& RandomGenerator();

// An amount as the control takes money; the commands' amounts are exact in
// four decimals.
inline TCurrency Currency(double amount)
{
    return TCurrency::FromDouble(amount);
}

// The computer's clock; tests pin it. An empty clock is the system's.
using TClock = std::function<QDateTime()>;
void SetClock(TClock clock);
QDateTime CurrentDateTime();

// The computer's date, and its date and time.
TDateTime Today();
TDateTime Now();

// The first and the last day of the month before the one of the date.
std::pair<QDate, QDate> PreviousMonth(const QDate& date);

// The control's time-out for a call that may wait for the operator or
// print for long.
constexpr int LongOperationTimeoutMs = 60000;

// Builds a framed packet with check digits of each text and sends them in
// order, but only when the control built every one of them (it refuses a
// text it cannot frame): a refused packet never leaves a printout half
// sent. The number of the first refused text, counted from 1; 0 when all
// were sent.
int SendPackets(TZelkFiscalPrinter& printer, const QStringList& texts);

// "True" or "False", as the commands print Booleans.
QString BoolText(bool value);

// Dates and numbers in the system's formats: the default QLocale's short
// date, short date and time, and a fixed-point number.
QString DateText(TDateTime value);
QString DateTimeText(TDateTime value);
QString FixedText(double value, int decimals);

} // namespace Commands::Helpers
