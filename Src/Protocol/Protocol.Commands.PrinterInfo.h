#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The print-line layouts the system knows.
enum THeaderDeviceProfile
{
    hdpKESTRO64,
    hdpKESTRO44_57,
    hdpKESTRO44_80,
    hdp42
};

// One layout: characters per line, paper code (1 for 57 mm, 2 for 80 mm),
// printable width in dots and whether headers are printed in the wide font.
struct THeaderDeviceLayout
{
    THeaderDeviceProfile Profile;
    int CharsPerLine;
    quint8 PaperCode;
    int WidthDots;
    bool WideFontForHeaders;
};

// A rule that finds the printer family from the upper-cased version answer:
// any of its words (empty entries unused) gives Family, or, when
// NeedsSlash4, the family only if the answer also holds "/4" and 0 otherwise.
struct TPrinterFamilyRule
{
    std::array<const char*, 6> Words;
    int Family;
    bool NeedsSlash4;
};

namespace Protocol::Commands::PrinterInfo {

// Printer families: not recognised (or without a layout query), answering
// the line-width query "$i", and the fixed 42-character printers.
constexpr int FamilyUnknown = 0;
constexpr int FamilyLineWidthQuery = 1;
constexpr int FamilyFixed42 = 2;

// Paper codes of the line-width answer; 0 when it gave no width.
constexpr quint8 PaperCodeNone = 0;
constexpr quint8 PaperCode57mm = 1;
constexpr quint8 PaperCode80mm = 2;

// A line-width answer with more characters than this is not believed.
constexpr int MaxLineCharCount = 255;

extern const std::array<THeaderDeviceLayout, 4> HeaderDeviceLayouts;
// Tried in order; the first that matches decides, none gives FamilyUnknown.
extern const std::array<TPrinterFamilyRule, 6> PrinterFamilyRules;

int ProfileLineCharCount(THeaderDeviceProfile profile);
quint8 ProfilePaperCode(THeaderDeviceProfile profile);
int ProfilePaperWidthDots(THeaderDeviceProfile profile);
bool ProfileUsesWideFont(THeaderDeviceProfile profile);

int DetectPrinterFamily(const QString& versionAnswer);

// The parameter followed by "$i".
QByteArray BuildLineWidthRequest(int parameter);

// Reads the CR-separated parts after "$I": part 2 the characters per line,
// part 3 the paper width (80 gives paper code 2, anything else 1). True when
// a positive count up to MaxLineCharCount was read; never raises.
bool ParseLineWidthAnswer(const QString& answer, int& charCount, quint8& paperCode);

// 64 characters give hdpKESTRO64, 44 hdpKESTRO44_80 on 80 mm paper and
// hdpKESTRO44_57 otherwise; any other count gives false and leaves profile
// as it is.
bool ProfileFromLineWidth(int charCount, quint8 paperCode, THeaderDeviceProfile& profile);

} // namespace Protocol::Commands::PrinterInfo
