/*
 * Works out which kind of printer is connected and how wide its lines are. The version answer is
 * matched against a table of words to find the family. The line width query has its own request
 * and parser, and the character count and paper code it yields select a header profile. The
 * Profile functions then look up the properties of that profile in the layout table.
 */
#include "Protocol.Commands.PrinterInfo.h"

#include "Protocol.Commands.Fields.h"

namespace Protocol::Commands::PrinterInfo {

// The last row also serves as the fallback for a profile that is not in the table, so a new row
// should not go after it without thought.
const std::array<THeaderDeviceLayout, 4> HeaderDeviceLayouts = { {
    { hdpKESTRO64, 64, PaperCode80mm, 576, false },
    { hdpKESTRO44_57, 44, PaperCode57mm, 384, false },
    { hdpKESTRO44_80, 44, PaperCode80mm, 576, true },
    { hdp42, 42, PaperCode57mm, 384, false },
} };

// The first matching rule wins, so the order matters. "MALVO ONLINE" must stand before plain
// "MALVO", whose rule also asks for "/4"; behind it, an online model without "/4" would come out
// as FamilyUnknown. The words must be in capitals because the answer is upper-cased before the
// search.
const std::array<TPrinterFamilyRule, 6> PrinterFamilyRules = { {
    { { "MALVO ONLINE", "TIRSA ONLINE" }, FamilyFixed42, false },
    { { "TULMA", "PIRNO ULVAR", "PELMAR", "ZARIN", "KORMAT THERMAL", "BELSO" }, FamilyUnknown, false },
    { { "KESTRO", "FERNO", "ROKTA" }, FamilyLineWidthQuery, false },
    { { "MALVO", "TIRSA" }, FamilyFixed42, true },
    { { "VARDO", "SELKA" }, FamilyFixed42, false },
    { { "DRUMA", "OLK" }, FamilyLineWidthQuery, false },
} };

namespace {

const THeaderDeviceLayout& Layout(THeaderDeviceProfile profile)
{
    for (const THeaderDeviceLayout& layout : HeaderDeviceLayouts)
        if (layout.Profile == profile)
            return layout;
    return HeaderDeviceLayouts.back();
}

} // namespace

int ProfileLineCharCount(THeaderDeviceProfile profile)
{
    return Layout(profile).CharsPerLine;
}

quint8 ProfilePaperCode(THeaderDeviceProfile profile)
{
    return Layout(profile).PaperCode;
}

int ProfilePaperWidthDots(THeaderDeviceProfile profile)
{
    // Worked out from the paper code, not read from the layout row, so a new paper width must be
    // added here as well.
    return ProfilePaperCode(profile) == PaperCode80mm ? 576 : 384;
}

bool ProfileUsesWideFont(THeaderDeviceProfile profile)
{
    return Layout(profile).WideFontForHeaders;
}

int DetectPrinterFamily(const QString& versionAnswer)
{
    const QString answer = versionAnswer.toUpper();
    for (const TPrinterFamilyRule& rule : PrinterFamilyRules) {
        for (const char* word : rule.Words) {
            if (word && answer.contains(QLatin1String(word))) {
                // A word match without the required "/4" ends the search at once; later rules are
                // not tried.
                if (rule.NeedsSlash4 && !answer.contains(QLatin1String("/4")))
                    return FamilyUnknown;
                return rule.Family;
            }
        }
    }
    return FamilyUnknown;
}

QByteArray BuildLineWidthRequest(int parameter)
{
    return QByteArray::number(parameter) + "$i";
}

// "$Ix\r44\r80" gives 44 characters and the 80 mm code. The result tells only whether the count is
// usable: the paper code may be set even when it is false.
bool ParseLineWidthAnswer(const QString& answer, int& charCount, quint8& paperCode)
{
    charCount = 0;
    paperCode = PaperCodeNone;
    const qsizetype marker = answer.indexOf(QLatin1String("$I"));
    if (marker < 0)
        return false;
    // The parts after the marker are separated by CR, empty ones kept; part 1
    // is neither varied nor read.
    const QChar cr = QLatin1Char('\r');
    // indexOf gives -1 when there is no CR, so a start of 0 means that part 2 is absent.
    const qsizetype part2Start = answer.indexOf(cr, marker + 2) + 1;
    if (part2Start == 0)
        return false;
    const qsizetype part2End = answer.indexOf(cr, part2Start);
    int count = 0;
    const QString part2 = part2End < 0 ? answer.mid(part2Start) : answer.mid(part2Start, part2End - part2Start);
    // A count that is unreadable or above MaxLineCharCount stays 0, and the function then returns
    // false.
    if (Fields::TryParseInt(Fields::Trim(part2), count) && count <= MaxLineCharCount)
        charCount = count;
    if (part2End >= 0) {
        const qsizetype part3End = answer.indexOf(cr, part2End + 1);
        const QString part3 = answer.mid(part2End + 1, part3End < 0 ? -1 : part3End - part2End - 1);
        int width = 0;
        // Only a width of exactly 80 selects the wide paper. Any other text in part 3 counts as 57
        // mm, while an absent part 3 leaves PaperCodeNone.
        paperCode = Fields::TryParseInt(Fields::Trim(part3), width) && width == 80 ? PaperCode80mm : PaperCode57mm;
    }
    return charCount > 0;
}

// Only 64 and 44 characters name a profile; for other counts the caller's profile is left as it
// was. With 44, PaperCodeNone selects the 57 mm profile.
bool ProfileFromLineWidth(int charCount, quint8 paperCode, THeaderDeviceProfile& profile)
{
    if (charCount == 64) {
        profile = hdpKESTRO64;
        return true;
    }
    if (charCount == 44) {
        profile = paperCode == PaperCode80mm ? hdpKESTRO44_80 : hdpKESTRO44_57;
        return true;
    }
    return false;
}

} // namespace Protocol::Commands::PrinterInfo
