#pragma once

#include "Control.Enumerations.h"

#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <vector>

// The contents of the demonstration printouts: the lines of the non-fiscal
// printouts 200, of the capability printout and of the receipt's raw part,
// the character runs of the fonts, the employee tables drawn with box
// characters, the two text pictures, the poem of the QR code, the link of
// the QR-code test. Texts are UTF-8; a line's flags are the control's
// non-fiscal item flags.
namespace Commands::PrintoutSamples {

struct TPrintoutLine
{
    const char* Text;
    int Flags;
};

// An empty line (paper feed) and a rule.
inline constexpr TPrintoutLine E { "", nfpiEmptyLine };
inline constexpr TPrintoutLine U { "", nfpiUnderline };

// The samples of the barcodes and the QR codes.
inline constexpr char BarCodeDigits[] = "123456789012345678";
inline constexpr char LongBarCode[] = "DLUGI KOD KRESKOWY";
inline constexpr char CouponBarCode[] = "1174926#85";
// The opening of "Pan Tadeusz" without diacritics, cut to 968 characters.
extern const char Poem[];
constexpr int PoemLength = 968;
// A certificate-verification link of the tax authority's shape, on a
// placeholder host with made-up numbers.
extern const char CertificateLink[];
constexpr int CertificateLinkLength = 482;

// ---------------------------------------------------------------------------
// Characters of the fonts

// The printable characters of printout 200: the codes 32 to 126, then 74
// codes of Windows-1250 (its five undefined bytes among them).
constexpr int PrintableCharacterCount = 169;
QString PrintableCharacters();
// The characters in runs of lineCharCount - 4: a new run starts whenever
// one is full, so a sequence that ends on a boundary leaves a last, empty
// run. A width of 4 or less never fills a run.
QStringList PrintableCharacterRuns(int lineCharCount);
// The codes 33 to 127 in lines of lineCharCount characters, the rest in a
// shorter last line.
QStringList PrintableCharacterLines(int lineCharCount);

// ---------------------------------------------------------------------------
// Tables and pictures

// Each drawing character of a table row replaced by the device's
// box-drawing code (the top-left corner by 0x01 and so on).
QString BoxDrawn(const QString& row);

// A working-time table of eight employees, 16 rows drawn with box
// characters: 64 characters wide for the normal font, 82 for the small one.
extern const std::array<const char*, 16> NormalFontTable;
extern const std::array<const char*, 16> SmallFontTable;

// Two pictures drawn with characters, 28 and 19 lines of 79.
extern const std::array<const char*, 28> FirstPicture;
extern const std::array<const char*, 19> SecondPicture;
constexpr int PictureWidth = 79;

// ---------------------------------------------------------------------------
// Printout 200

using TLines = std::vector<TPrintoutLine>;

// The promotion coupon.
TLines Coupon();
// The attribute matrix: every attribute and its combinations, 75 lines.
TLines AttributeMatrix();

// The demonstration of printout 200 in its parts, for a line width of 64
// (wide) or another (narrow): the opening with the introduction, paper
// feed and rules; the explanations of the normal font and of its thin
// version, each followed by the character runs; the other fonts and the
// attributes; the closing with the graphics, the font switch and the codes.
TLines Printout200Opening(bool wide);
TLines Printout200NormalFont(bool wide);
TLines Printout200ThinFont(bool wide);
TLines Printout200Attributes(bool wide);
TLines Printout200Closing();

// The programmed graphics 0 to 10 with their headings.
TLines ProgrammedGraphics();

// ---------------------------------------------------------------------------
// The capability printout (64 characters)

// One font: its explanation, flags and the width of its character lines.
struct TFontBlock
{
    std::array<const char*, 4> Lines; // null after the last
    int Flags;
    int RunWidth;
};
extern const std::array<TFontBlock, 7> CapabilityFonts;

TLines CapabilityOpening();
TLines CapabilityAttributes();
TLines CapabilityClosing();

// ---------------------------------------------------------------------------
// The raw non-fiscal part of a receipt

// Everything before the tables, and the lines between them and the
// pictures.
TLines ReceiptPartOpening();
TLines ReceiptPartPicturesIntroduction();
// The web address printed as a QR code.
inline constexpr char ReceiptPartLink[] = "https://www.example.com/drukarki-fiskalne";

} // namespace Commands::PrintoutSamples
