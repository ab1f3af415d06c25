/*
 * Supplies the fixed Polish texts, tables and character pictures of sample printouts, mostly as
 * lines paired with formatting flags, plus the character sets shown with them. The constexpr
 * arrays hold the lines; each function returning TLines picks its arrays and has Joined copy them
 * into a new list, so argument order is the order on paper. Where a wide argument exists, it
 * chooses between texts for 64 and for 40 characters. The character samples are built at run time
 * from code ranges. Nothing is kept between calls, but some arrays serve several printouts and
 * section numbers are written into the texts, so the pieces only read correctly in numbered order.
 */
#include "Commands.PrintoutSamples.h"

#include "Common.Windows1250.h"

#include <QChar>

#include <initializer_list>

namespace Commands::PrintoutSamples {

namespace {

// The codes after 126 in the characters of printout 200, each a character
// of Windows-1250.
constexpr std::array<quint8, 74> AnsiCodes = { 0x80, 0x81, 0x82, 0x83, 0x84, 0x88, 0x89, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F,
    0x90, 0x92, 0x96, 0x97, 0x98, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA3, 0xA5, 0xAF, 0xB3, 0xB5, 0xB9, 0xBA, 0xBC, 0xBF,
    0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3,
    0xD5, 0xD6, 0xD8, 0xD9, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4,
    0xF5, 0xF6, 0xF8, 0xF9, 0xFA };

// Pairs a character typed in the table rows with the code that replaces it. Both members are
// char16_t, so BoxDrawn matches on text already decoded to Unicode and not on its bytes.
struct TBoxCharacter
{
    char16_t Drawn;
    // The codes in the list below are all under 0x20 and none equals a Drawn character, so a
    // replaced character cannot be matched again by a later entry.
    char16_t Code;
};

// The drawing characters of the tables and the device's codes for them, in
// the order they are replaced.
constexpr std::array<TBoxCharacter, 11> BoxCharacters = { {
    { u'\u2019', 0x01 }, // top-left corner
    { u'-', 0x19 }, // horizontal line
    { u'\u2022', 0x02 }, // junction on the top border
    { u'\u2018', 0x03 }, // top-right corner
    { u'\u00BB', 0x04 }, // junction on the left border
    { u'|', 0x0F }, // vertical line
    { u'\u2020', 0x05 }, // crossing
    { u'\u00AB', 0x06 }, // junction on the right border
    { u'\u201C', 0x07 }, // bottom-left corner
    { u'\u00B7', 0x0B }, // junction on the bottom border
    { u'\u201D', 0x0E }, // bottom-right corner
} };

// clang-format off
constexpr TPrintoutLine Printout200Head[] = {
    E,
    { "PRZYKŁAD WYDRUKU", nfpiBold | nfpiCenter },
    E,
};

// Lines here may use up to 64 characters. Words are hyphenated by hand across entries ("niefis-" /
// "kalnych", "wszyst-" / "kich"), so such a pair has to be edited together.
constexpr TPrintoutLine Printout200Intro64[] = {
    { "Wydruk pokazuje, jakie możliwości w zakresie wydruków niefis-", 0 },
    { "kalnych daje drukarka fiskalna ORVANTA KESTRO ONLINE.", 0 },
    E,
    { "Możliwości wydruku 200 pokazane poniżej dotyczą również wszyst-", 0 },
    { "kich pozostałych wydruków niefiskalnych drukarki.", 0 },
};

// Same message broken for 40 characters, which takes six lines instead of five. AttributeMatrix
// uses this version as well, whatever the paper, so a change here shows up in two printouts.
constexpr TPrintoutLine Printout200Intro40[] = {
    { "Wydruk pokazuje możliwości drukarki", 0 },
    { "fiskalnej w zakresie wydruku 200.", 0 },
    E,
    { "Możliwości te dotyczą również", 0 },
    { "wszystkich pozostałych wydruków", 0 },
    { "niefiskalnych drukarki.", 0 },
};

// Shared by both widths of the opening and by AttributeMatrix, so its lines have to fit the narrow
// layout. It carries section numbers 1 and 2; the arrays joined after it continue with 3.
constexpr TPrintoutLine Printout200FeedAndRules[] = {
    E,
    { "1. Wysuw papieru:", 0 },
    E,
    E,
    E,
    E,
    E,
    { "2. Drukowanie linii podkreśleń:", 0 },
    U,
    E,
    U,
    E,
    U,
    E,
};

// The last text announces that the characters of the font follow below, so the character sample
// belongs directly after these lines.
constexpr TPrintoutLine Printout200Normal64[] = {
    { "3. Zmiany czcionek", 0 },
    E,
    { "Czcionka podstawowa: 64 znaki w linii na papierze 80 mm.", 0 },
    { "Poniżej wszystkie znaki drukowalne tej czcionki:", 0 },
    E,
};

// Unlike the 64-character version, this one also explains the more readable font for wide paper.
// The text speaks of 44 characters in a line, yet the entries are kept within 40.
constexpr TPrintoutLine Printout200Normal40[] = {
    { "3. Zmiany czcionek", 0 },
    E,
    { "Czcionka podstawowa drukuje 44 znaki", 0 },
    { "w linii na papierze o szerokości 57 mm.", 0 },
    { "Na papierze 80 mm drukarka może używać", 0 },
    { "czcionki o zwiększonej czytelności,", 0 },
    { "która również mieści 44 znaki w linii.", 0 },
    { "Poniżej wszystkie znaki drukowalne", 0 },
    { "czcionki podstawowej:", 0 },
    E,
};

// Both texts carry nfpiFontSet2 so that the description is printed in the very font it describes.
// Without the flag the lines would claim a thin font while showing the regular one.
constexpr TPrintoutLine Printout200Thin64[] = {
    { "Cienka wersja czcionki podstawowej, również 64 znaki w linii.", nfpiFontSet2 },
    { "Poniżej wszystkie znaki drukowalne cienkiej czcionki:", nfpiFontSet2 },
    E,
};

// Narrow counterpart with the sentence split over two lines; each text line needs nfpiFontSet2 of
// its own, because a flag belongs to a single entry and is not carried over to the next.
constexpr TPrintoutLine Printout200Thin40[] = {
    { "Cienka wersja czcionki podstawowej", nfpiFontSet2 },
    { "mieści tyle samo znaków w linii.", nfpiFontSet2 },
    { "Poniżej jej znaki drukowalne:", nfpiFontSet2 },
    E,
};

// Texts get shorter as the width flags multiply. According to the sample text nfpiBold doubles the
// width, leaving 64 / 2 = 32 characters, and nfpiVeryWide quadruples it, leaving 16. Together they
// leave 64 / 8 = 8, which "M 1234" with 6 characters still fits. Check a new text against the
// combined factor of its flags. The nfpiEmptyLine | nfpiInverse entries put inverse bands around
// the inverse text.
constexpr TPrintoutLine Printout200Attributes64[] = {
    { "Czcionka nagłówkowa ma", nfpiBold },
    { "podwójną szerokość i półtora", nfpiBold },
    { "raza większą wysokość od", nfpiBold },
    { "czcionki podstawowej.", nfpiBold },
    { "Cienka wersja czcionki", nfpiFontSet2 | nfpiBold },
    { "nagłówkowej.", nfpiFontSet2 | nfpiBold },
    E,
    { "Dodatkowe atrybuty zmieniają wielkość bieżącej czcionki:", 0 },
    { "wysokość i szerokość można zwiększyć dwa lub cztery razy.", 0 },
    E,
    { "Dwukrotne zwiększenie wysokości czcionki", nfpiHigh },
    { "Czterokrotne zwiększenie wysokości czcionki", nfpiVeryHigh },
    E,
    { "Dwukrotne poszerzenie czcionki", nfpiWide },
    { "Czterokrotne", nfpiVeryWide },
    E,
    { "Te same atrybuty można", nfpiBold },
    { "stosować również do", nfpiBold },
    { "czcionki nagłówkowej:", nfpiBold },
    E,
    { "Dwa razy większa wysokość", nfpiBold | nfpiHigh },
    { "Cztery razy większa wysokość", nfpiBold | nfpiVeryHigh },
    E,
    { "Dwa x szersza", nfpiBold | nfpiWide },
    { "Cztery", nfpiBold | nfpiVeryWide },
    E,
    { "Atrybuty można łączyć, aby drukować bardzo duże znaki, na przy-", 0 },
    { "kład kody do myjni samochodowej lub numery zamówień wywoływanych", 0 },
    { "przy odbiorze:", 0 },
    E,
    { "M 1234", nfpiBold | nfpiVeryWide | nfpiVeryHigh },
    { "", nfpiEmptyLine | nfpiInverse },
    { "Każda linia tekstu może zostać wydrukowana w negatywie", nfpiInverse | nfpiCenter },
    { "", nfpiEmptyLine | nfpiInverse },
    { "M 1234", nfpiBold | nfpiVeryWide | nfpiVeryHigh | nfpiInverse },
    { "", nfpiEmptyLine | nfpiInverse },
    E,
    { "Oprócz tego drukowane teksty", nfpiCenter },
    { "mogą być wyrównane do środka", nfpiCenter },
    E,
};

// The same demonstration for 40 characters. Here nfpiBold leaves 20, which "wysokość od czcionki"
// fills exactly, and nfpiBold with nfpiVeryWide leaves 40 / 8 = 5. That is why the large sample is
// "M123" with 4 characters: the 6 of "M 1234" would not fit. High flags do not reduce the room in
// a line.
constexpr TPrintoutLine Printout200Attributes40[] = {
    { "Czcionka nagłówkowa", nfpiBold },
    { "ma podwójną", nfpiBold },
    { "szerokość i półtora", nfpiBold },
    { "raza większą", nfpiBold },
    { "wysokość od czcionki", nfpiBold },
    { "podstawowej.", nfpiBold },
    { "Cienka wersja", nfpiFontSet2 | nfpiBold },
    { "czcionki", nfpiFontSet2 | nfpiBold },
    { "nagłówkowej.", nfpiFontSet2 | nfpiBold },
    E,
    { "Dodatkowe atrybuty zmieniają wielkość", 0 },
    { "bieżącej czcionki: wysokość i szerokość", 0 },
    { "można zwiększyć dwa lub cztery razy.", 0 },
    E,
    { "Dwukrotne zwiększenie wysokości czcionki", nfpiHigh },
    { "Czterokrotne zwiększenie wysokości", nfpiVeryHigh },
    E,
    { "Dwa razy szersza", nfpiWide },
    { "Cztery", nfpiVeryWide },
    E,
    { "Te same atrybuty", nfpiBold },
    { "można stosować", nfpiBold },
    { "również do czcionki", nfpiBold },
    { "nagłówkowej:", nfpiBold },
    E,
    { "Dwa razy wyższa", nfpiBold | nfpiHigh },
    { "Cztery razy", nfpiBold | nfpiVeryHigh },
    E,
    { "Szer. x 2", nfpiBold | nfpiWide },
    { "x 4", nfpiBold | nfpiVeryWide },
    E,
    { "Atrybuty można łączyć, aby drukować", 0 },
    { "bardzo duże znaki, na przykład kody", 0 },
    { "do myjni samochodowej lub numery", 0 },
    { "zamówień wywoływanych przy odbiorze", 0 },
    { "towaru:", 0 },
    E,
    { "M123", nfpiBold | nfpiVeryWide | nfpiVeryHigh },
    { "", nfpiEmptyLine | nfpiInverse },
    { "Każda linia tekstu może zostać", nfpiInverse | nfpiCenter },
    { "wydrukowana w negatywie", nfpiInverse | nfpiCenter },
    { "", nfpiEmptyLine | nfpiInverse },
    { "M123", nfpiBold | nfpiVeryWide | nfpiVeryHigh | nfpiInverse },
    { "", nfpiEmptyLine | nfpiInverse },
    E,
    { "Oprócz tego drukowane teksty", nfpiCenter },
    { "mogą być wyrównane do środka", nfpiCenter },
    E,
};

// Kept apart from the graphics themselves because ProgrammedGraphics returns those without a
// numbered heading, while Printout200Closing puts this "4." in front of them.
constexpr TPrintoutLine Printout200GraphicsHeading[] = {
    { "4. Drukowanie zprogramowanych grafik:", 0 },
    E,
};

// Used for both paper widths, so nothing may exceed 40 characters; heading 5 has exactly 40. Its
// two ˙ marks are part of the sample, a line that announces switching the font set in mid-line,
// and should survive any rewording. For bar code and QR entries the text is the content to encode,
// not something to be printed as words.
constexpr TPrintoutLine Printout200Ending[] = {
    { "5. Przełączanie˙zestawu czcionek˙w locie", 0 },
    E,
    { "6. Kod kreskowy:", 0 },
    E,
    { BarCodeDigits, nfpiBarCode },
    { LongBarCode, nfpiBarCode },
    E,
    { "7. Kod QR:", 0 },
    E,
    { Poem, nfpiQrCode },
    E,
    U,
};

// For an nfpiGraphic entry the text is the number of a graphic, written as a string. The headings
// speak of programmed graphics, so numbers 0 to 10 have to be stored in the printer beforehand for
// this sample to show them. The lettered headings a to c fit under the "4." of printout 200 and
// also stand on their own.
constexpr TPrintoutLine ProgrammedGraphicsLines[] = {
    { "a. Logo graficzne (z nagłówka):", 0 },
    E,
    { "0", nfpiGraphic },
    E,
    { "b. Proste grafiki czarnobiałe:", 0 },
    E,
    { "1", nfpiGraphic },
    { "2", nfpiGraphic },
    { "3", nfpiGraphic },
    E,
    { "c. Bardziej złożone obrazy:", 0 },
    E,
    { "4", nfpiGraphic },
    { "5", nfpiGraphic },
    { "6", nfpiGraphic },
    E,
    { "7", nfpiGraphic },
    { "8", nfpiGraphic },
    { "9", nfpiGraphic },
    { "10", nfpiGraphic },
    E,
};

// One version serves both widths. The title is the tightest line: its 20 characters at the double
// width of nfpiBold take 40 columns, so a longer title would no longer fit the narrow layout.
constexpr TPrintoutLine CouponLines[] = {
    { "Promocja Weekendowa!", nfpiBold | nfpiCenter },
    U,
    { "Ten kupon uprawnia do rabatu 12%", nfpiCenter },
    { "na zakupy za kwotę powyżej 200 zł", nfpiCenter },
    { "w najbliższy weekend.", nfpiCenter },
    E,
    { "Zachowaj kupon!", nfpiCenter },
    { "Okaż go przy kasie przed", nfpiCenter },
    { "rozpoczęciem zakupów.", nfpiCenter },
    E,
    U,
    { CouponBarCode, nfpiBarCode },
};

// Continues the numbering after Printout200FeedAndRules, hence the start at 3. From section 5 on,
// the same three samples (nfpiBold, nfpiWide, nfpiHigh) are repeated with the second font set,
// then inverse, then both, and afterwards the series is run again centred and centred in inverse.
// Keeping that order lets a reader compare the groups on paper. "Big" in the labels goes with
// nfpiBold here, not with nfpiBig.
constexpr TPrintoutLine AttributeMatrixRest[] = {
    { "3. Drukowanie zprogramowanych grafik:", 0 },
    E,
    { "0", nfpiGraphic },
    E,
    { "1", nfpiGraphic },
    { "2", nfpiGraphic },
    { "3", nfpiGraphic },
    { "4", nfpiGraphic },
    E,
    { "4. Przełączanie˙zestawu czcionek˙w locie", 0 },
    { "5. Powiększanie", nfpiBold },
    { "6. Poszerzanie", nfpiWide },
    { "7. Podwyższanie", nfpiHigh },
    { "8. Jak wyżej - drugi zestaw czcionek", nfpiFontSet2 },
    { "Powiększanie", nfpiBold | nfpiFontSet2 },
    { "Poszerzanie", nfpiWide | nfpiFontSet2 },
    { "Podwyższanie", nfpiHigh | nfpiFontSet2 },
    { "9. Jak wyżej - w negatywie", nfpiInverse },
    { "Powiększanie", nfpiBold | nfpiInverse },
    { "Poszerzanie", nfpiWide | nfpiInverse },
    { "Podwyższanie", nfpiHigh | nfpiInverse },
    { "Drugi zestaw czcionek", nfpiInverse | nfpiFontSet2 },
    { "Powiększanie", nfpiBold | nfpiInverse | nfpiFontSet2 },
    { "Poszerzanie", nfpiWide | nfpiInverse | nfpiFontSet2 },
    { "Podwyższanie", nfpiHigh | nfpiInverse | nfpiFontSet2 },
    { "Big+High", nfpiBold | nfpiHigh },
    { "Big+High+Font2", nfpiBold | nfpiHigh | nfpiFontSet2 },
    { "10. Jak wyżej - wycentrowane", nfpiCenter },
    { "Powiększanie", nfpiBold | nfpiCenter },
    { "Poszerzanie", nfpiWide | nfpiCenter },
    { "Podwyższanie", nfpiHigh | nfpiCenter },
    { "Jak wyżej - drugi zestaw czcionek", nfpiFontSet2 | nfpiCenter },
    { "Powiększanie", nfpiBold | nfpiFontSet2 | nfpiCenter },
    { "Poszerzanie", nfpiWide | nfpiFontSet2 | nfpiCenter },
    { "Podwyższanie", nfpiHigh | nfpiFontSet2 | nfpiCenter },
    { "Big+High", nfpiBold | nfpiHigh | nfpiCenter },
    { "Big+High+Font2", nfpiBold | nfpiHigh | nfpiFontSet2 | nfpiCenter },
    { "Powiększanie", nfpiBold | nfpiCenter | nfpiInverse },
    { "Poszerzanie", nfpiWide | nfpiCenter | nfpiInverse },
    { "Podwyższanie", nfpiHigh | nfpiCenter | nfpiInverse },
    { "Jak wyżej - drugi zestaw czcionek", nfpiFontSet2 | nfpiCenter | nfpiInverse },
    { "Powiększanie", nfpiBold | nfpiFontSet2 | nfpiCenter | nfpiInverse },
    { "Poszerzanie", nfpiWide | nfpiFontSet2 | nfpiCenter | nfpiInverse },
    { "Podwyższanie", nfpiHigh | nfpiFontSet2 | nfpiCenter | nfpiInverse },
    { "Big+High", nfpiBold | nfpiHigh | nfpiCenter | nfpiInverse },
    { "Big+High+Font2", nfpiBold | nfpiHigh | nfpiFontSet2 | nfpiCenter | nfpiInverse },
    E,
    { BarCodeDigits, nfpiBarCode },
    E,
    { Poem, nfpiQrCode },
    E,
    U,
};

// Exists for 64 characters only. The title has 31 characters, and at the double width of nfpiBig
// just 32 fit, so there is room for one more. Sections 1 to 3 are opened here, and heading 3 ends
// the array so that the font samples can follow it.
constexpr TPrintoutLine CapabilityOpeningLines[] = {
    E,
    { "PREZENTACJA MOŻLIWOŚCI DRUKARKI", nfpiBig | nfpiCenter },
    E,
    { "Ten wydruk przedstawia możliwości drukowania, jakie", 0 },
    { "daje drukarka fiskalna ORVANTA FERNO.", 0 },
    E,
    { "Możliwości pokazane na wydruku 200 dotyczą również wszystkich", 0 },
    { "pozostałych wydruków niefiskalnych drukarki.", 0 },
    E,
    { "1. Wysuw papieru:", nfpiBold },
    E,
    E,
    E,
    E,
    E,
    { "2. Drukowanie linii podkreśleń:", nfpiBold },
    U,
    E,
    U,
    E,
    U,
    E,
    { "3. Zmiany czcionek:", nfpiBold },
    E,
};

// Close to Printout200Attributes64 but not interchangeable with it: the largest samples use
// nfpiBig instead of nfpiBold, and the text tells the reader so. The leading space in " M 1234"
// counts too, giving 7 of the 8 characters left at eight times the width.
constexpr TPrintoutLine CapabilityAttributesLines[] = {
    { "Dodatkowe atrybuty zmieniają wielkość bieżącej czcionki:", 0 },
    { "wysokość i szerokość można zwiększyć dwa lub cztery razy.", 0 },
    E,
    { "Dwukrotne zwiększenie wysokości czcionki", nfpiHigh },
    { "Czterokrotne zwiększenie wysokości czcionki", nfpiVeryHigh },
    E,
    { "Dwukrotne poszerzenie czcionki", nfpiWide },
    { "Czterokrotne...", nfpiVeryWide },
    E,
    { "Te same atrybuty można", nfpiBold },
    { "stosować również do", nfpiBold },
    { "czcionki nagłówkowej:", nfpiBold },
    E,
    { "Dwa razy większa wysokość", nfpiBold | nfpiHigh },
    { "Cztery razy większa wysokość", nfpiBold | nfpiVeryHigh },
    E,
    { "Dwa x szersza", nfpiBold | nfpiWide },
    { "Cztery x", nfpiBold | nfpiVeryWide },
    E,
    { "Atrybuty można łączyć, aby drukować bardzo duże znaki, na przy-", 0 },
    { "kład kody do myjni samochodowej lub numery zamówień wywoływanych", 0 },
    { "przy odbiorze towaru. Duża czcionka z czterokrotnym poszerzeniem", 0 },
    { "i podwyższeniem daje największe znaki:", 0 },
    E,
    { " M 1234", nfpiBig | nfpiVeryWide | nfpiVeryHigh },
    { "", nfpiEmptyLine | nfpiInverse },
    { "Każda linia tekstu może zostać wydrukowana w negatywie", nfpiInverse | nfpiCenter },
    { "", nfpiEmptyLine | nfpiInverse },
    { " M 1234", nfpiBig | nfpiVeryWide | nfpiVeryHigh | nfpiInverse },
    { "", nfpiEmptyLine | nfpiInverse },
    E,
    { "Oprócz tego drukowane teksty", nfpiCenter },
    { "mogą być wyrównane do środka", nfpiCenter },
    E,
};

// Numbering resumes at 7, while CapabilityOpeningLines stops at 3, so whatever is placed between
// the two has numbers 4 to 6 at its disposal. Adding a section there means renumbering these
// headings by hand.
constexpr TPrintoutLine CapabilityClosingLines[] = {
    { "7. Przełączanie˙czcionek˙w locie", nfpiBold },
    E,
    { "8. Kody kreskowe:", nfpiBold },
    E,
    { BarCodeDigits, nfpiBarCode },
    { LongBarCode, nfpiBarCode },
    E,
    { "9. Kod QR:", nfpiBold },
    E,
    { Poem, nfpiQrCode },
    E,
};

// Condenses the whole demonstration into one list without section numbers, so blocks can be moved
// without renumbering. The two nfpiSmall lines have 75 and 73 characters: they fit the 82 of the
// small font but not the 64 of the regular one, so they depend on that flag. Graphics 7 to 10 must
// be programmed in the printer, as in ProgrammedGraphicsLines.
constexpr TPrintoutLine ReceiptPartOpeningLines[] = {
    { "PRZYKŁAD DRUKOWANIA", nfpiBold | nfpiCenter },
    { "CZĘŚCI NIEFISKALNEJ PARAGONU", nfpiBold | nfpiCenter },
    E,
    { "W tym trybie po części fiskalnej paragonu można wydrukować", 0 },
    { "dowolny wydruk niefiskalny 200 ze wszystkimi atrybutami", 0 },
    { "formatowania, tak jak na osobnym wydruku niefiskalnym.", 0 },
    E,
    { "Czcionka zwykła", 0 },
    { "Czcionka cienka", nfpiFontSet2 },
    E,
    { "Czcionka nagłówkowa", nfpiBold },
    { "Czcionka nagłówkowa cienka", nfpiBold | nfpiFontSet2 },
    E,
    { "Podwójna wysokość", nfpiHigh },
    { "Poczwórna wysokość", nfpiVeryHigh },
    E,
    { "Podwójna szerokość", nfpiWide },
    { "Poczwórna szer.", nfpiVeryWide },
    E,
    { "Te same atrybuty można", nfpiBold },
    { "stosować również do", nfpiBold },
    { "czcionki nagłówkowej:", nfpiBold },
    E,
    { "Dwa razy wyższa", nfpiBold | nfpiHigh },
    { "Cztery razy wyższa", nfpiBold | nfpiVeryHigh },
    E,
    { "Dwa x szersza", nfpiBold | nfpiWide },
    { "Cztery x", nfpiBold | nfpiVeryWide },
    E,
    { "Atrybuty można łączyć, aby drukować bardzo duże znaki, na przy-", 0 },
    { "kład numery stanowisk myjni samochodowej lub kody odbioru", 0 },
    { "zamówień:", 0 },
    E,
    { " M 1234", nfpiBold | nfpiVeryHigh | nfpiVeryWide },
    { "", nfpiEmptyLine | nfpiInverse },
    { "Każda linia tekstu może zostać wydrukowana w negatywie:", nfpiInverse | nfpiCenter },
    { "", nfpiEmptyLine | nfpiInverse },
    { " M 1234", nfpiBold | nfpiVeryHigh | nfpiVeryWide | nfpiInverse },
    { "", nfpiEmptyLine | nfpiInverse },
    E,
    { "Mała czcionka mieści do 82 znaków w linii i dobrze nadaje się do drukowania", nfpiSmall },
    { "długich tekstów, na przykład regulaminów promocji lub warunków gwarancji.", nfpiSmall },
    E,
    { "Tekst może być wyrównany", nfpiCenter },
    { "do środka linii.", nfpiCenter },
    E,
    { "Można stosować wysuw papieru:", 0 },
    E,
    E,
    E,
    E,
    E,
    { "Można drukować linie podkreśleń:", 0 },
    U,
    E,
    U,
    E,
    U,
    E,
    { "Można drukować kody kreskowe:", 0 },
    E,
    { BarCodeDigits, nfpiBarCode },
    E,
    { "Można drukować kody QR:", 0 },
    E,
    { ReceiptPartLink, nfpiQrCode },
    E,
    { "Można drukować grafiki:", 0 },
    { "7", nfpiGraphic },
    { "8", nfpiGraphic },
    { "9", nfpiGraphic },
    { "10", nfpiGraphic },
    E,
};

// Leads into pictures built from blackened character cells, which by this text need no graphics
// programmed beforehand. The lines end with a colon and spacing, so the pictures belong right
// after them.
constexpr TPrintoutLine ReceiptPartPicturesLines[] = {
    { "Obrazy złożone z zaczernionych prostokątów znaków nie wymagają", 0 },
    { "wcześniejszego programowania grafik w drukarce:", 0 },
    E,
    E,
};
// clang-format on

TLines Joined(std::initializer_list<std::span<const TPrintoutLine>> parts)
{
    // Each part is a span over a whole constexpr array, whose length the compiler takes from its
    // initializers, so adding a line to an array needs no count changed here or there. The lines
    // are copied in argument order with nothing inserted between parts; spacing comes only from
    // the arrays themselves. For example, Printout200Opening(true) joins 3 + 5 + 14 entries into
    // 22 lines.
    TLines lines;
    for (const std::span<const TPrintoutLine> part : parts)
        lines.insert(lines.end(), part.begin(), part.end());
    return lines;
}

} // namespace

// clang-format off
const char Poem[] =
    "Litwo! Ojczyzno moja! Ty jestes jak zdrowie. Ile cie trzeba cenic, ten tylko sie dowie, Kto cie stra"
    "cil. Dzis pieknosc twa w calej ozdobie Widze i opisuje, bo tesknie po tobie. Panno Swieta, co Jasnej"
    " bronisz Czestochowy I w Ostrej swiecisz Bramie! Ty, co grod zamkowy Nowogrodzki ochraniasz z jego w"
    "iernym ludem! Jak mnie dziecko do zdrowia powrocilas cudem (Gdy od placzacej matki pod Twoja opieke "
    "Ofiarowany, martwa podnioslem powieke I zaraz moglem pieszo do Twych swiatyn progu Isc za wrocone zy"
    "cie podziekowac Bogu), Tak nas powrocisz cudem na Ojczyzny lono. Tymczasem przenos moja dusze uteskn"
    "iona Do tych pagorkow lesnych, do tych lak zielonych, Szeroko nad blekitnym Niemnem rozciagnionych; "
    "Do tych pol malowanych zbozem rozmaitem, Wyzlacanych pszenica, posrebrzanych zytem; Gdzie bursztynow"
    "y swierzop, gryka jak snieg biala, Gdzie panienskim rumiencem dziecielina pala, A wszystko przepasan"
    "e jakby wstega, miedza Zielona, na niej z rzadka ciche grusze siedza";

// The adjacent literals are joined by the compiler with no separator, and the cuts fall at
// arbitrary places in the link. A character added or lost at a cut therefore changes the link
// itself.
const char CertificateLink[] =
    "https://qr.example.com/client-app/certificate/Nip/1234567890/1234567890/01F2A3B4C5D6E7F809/UKOKNn0Y9"
    "NkXZ2eeDzLUqpM2C2tG7ffkEtCdlTqyBjPY9kZF2Z5px3y8Sw3pUQZ4mrzZ3w5vhC-EPRsWuKQA__nDoMbMbsLiRBuJTv9xgBfQP"
    "gvsBOduK0PyKaVaKAkuNnYphJ_KAVMDC9xDFcOWzWnzkLk8XM-aP3Mez-PTNNiHmw4lKu82WtTN1aepYqmxwRM/BfYgY07VYJSp8"
    "MkCkMYl7Fliofez9DZGUvkcWn-yQawa3aSKrB-hGJEqOSi5nb7gV-B_tkuOxwTZOFkRCl2dU0m6-3xLHy4HcJiQnrex6A426b-Jk"
    "N1Yp84Cb8ALDmGiArIiUnHjA5t6KY0rHkDGTKfm71H4alhzOhyrnBO51VnSvIPseSql8jJrLWhNvkJTl5p";

// Every row is 64 characters wide, the full line of the regular font: 55 for the columns plus 9
// borders. The borders are typed with the Drawn characters of BoxCharacters and need BoxDrawn
// before printing. In UTF-8 several of them take two or three bytes, so measure the width in
// characters and not with strlen. The figures agree: hours are 8 per day absent, as in (7 + 15) *
// 8 = 176, and the last row adds up to (26 + 3 + 4 + 15) * 8 = 384.
const std::array<const char*, 16> NormalFontTable = {
    "’--•-----------•-----------•-----•-------•------•------•-------‘",
    "|  |           |           |     Dni nieobecności      |       |",
    "|Lp|Nazwisko   |Imię       »-----†-------†------†------«Godziny|",
    "|  |           |           |Urlop|Choroba|Deleg.|Inne  |       |",
    "»--†-----------†-----------†-----†-------†------†------†-------«",
    "| 1|Nowak      |Anna       |   6 |    0  |   0  |   0  |    48 |",
    "| 2|Kowalski   |Jan        |   7 |    0  |   0  |  15  |   176 |",
    "| 3|Wiśniewska |Ewa        |   1 |    0  |   0  |   0  |     8 |",
    "| 4|Wójcik     |Piotr      |   2 |    0  |   0  |   0  |    16 |",
    "| 5|Kamińska   |Maria      |   1 |    3  |   0  |   0  |    32 |",
    "| 6|Lewandowski|Tomasz     |   0 |    0  |   0  |   0  |     0 |",
    "| 7|Zielińska  |Joanna     |   2 |    0  |   3  |   0  |    40 |",
    "| 8|Szymański  |Marek      |   7 |    0  |   1  |   0  |    64 |",
    "“--·-----------†-----------†-----†-------†------†------†-------«",
    "               |   RAZEM   |  26 |    3  |   4  |  15  |   384 |",
    "               “-----------·-----·-------·------·------·-------”",
};

// Holds the same people and figures as NormalFontTable, with wider columns: 73 characters plus 9
// borders make 82, the full line of the small font. A changed figure has to be changed in both
// tables, along with its hours and totals. The last two rows start with 23 spaces so that their
// left border falls under the end of the second column.
const std::array<const char*, 16> SmallFontTable = {
    "’------•---------------•---------------•-----•-------•---------•-------•---------‘",
    "|      |               |               |       Dni nieobecności        |         |",
    "| L.p. | Nazwisko      | Imię          »-----†-------†---------†-------« Godziny |",
    "|      |               |               |Urlop|Choroba|Delegacja| Inne  |         |",
    "»------†---------------†---------------†-----†-------†---------†-------†---------«",
    "|   1  | Nowak         | Anna          |   6 |    0  |    0    |   0   |     48  |",
    "|   2  | Kowalski      | Jan           |   7 |    0  |    0    |  15   |    176  |",
    "|   3  | Wiśniewska    | Ewa           |   1 |    0  |    0    |   0   |      8  |",
    "|   4  | Wójcik        | Piotr         |   2 |    0  |    0    |   0   |     16  |",
    "|   5  | Kamińska      | Maria         |   1 |    3  |    0    |   0   |     32  |",
    "|   6  | Lewandowski   | Tomasz        |   0 |    0  |    0    |   0   |      0  |",
    "|   7  | Zielińska     | Joanna        |   2 |    0  |    3    |   0   |     40  |",
    "|   8  | Szymański     | Marek         |   7 |    0  |    1    |   0   |     64  |",
    "“------·---------------†---------------†-----†-------†---------†-------†---------«",
    "                       |     RAZEM     |  26 |    3  |    4    |  15   |    384  |",
    "                       “---------------·-----·-------·---------·-------·---------”",
};

// A receipt coming out of a cash register. Each row has 79 characters, padded with spaces on both
// sides, which exceeds the 64 of the regular font but fits the 82 of the small one. Keep the
// padding when editing, or the rows lose their alignment. The amounts match across the picture:
// 2,13 + 2,11 = 4,24 on the receipt and on the display. The array size is explicit, so removing a
// row without lowering 28 would leave a null pointer at the end.
const std::array<const char*, 28> FirstPicture = {
    "                           #########################                           ",
    "                           #                       #                           ",
    "                           #  PARAGON FISKALNY     #                           ",
    "                           #                       #                           ",
    "                           #  Towar A ....... 2,13 #                           ",
    "                           #  Towar B ....... 2,11 #                           ",
    "                           #                       #                           ",
    "                           #  SUMA PLN        4,24 #                           ",
    "                           #                       #                           ",
    "                           #  * * * * * * * * * *  #                           ",
    "                           #                       #                           ",
    "                           #########################                           ",
    "        #################=============================#################        ",
    "        #               ###############################               #        ",
    "        #                                                             #        ",
    "        #                                                             #        ",
    "        #    #######################      ##### ##### ##### #####     #        ",
    "        #    #                     #      #   # #   # #   # #   #     #        ",
    "        #    #  RAZEM:  4,24       #      ##### ##### ##### #####     #        ",
    "        #    #                     #      ##### ##### ##### #####     #        ",
    "        #    #######################      #   # #   # #   # #   #     #        ",
    "        #                                 ##### ##### ##### #####     #        ",
    "        #                                 ##### ##### ##### #####     #        ",
    "        #    ORVANTA                      #   # #   # #   # #   #     #        ",
    "        #                                 ##### ##### ##### #####     #        ",
    "        #                                                             #        ",
    "        ###############################################################        ",
    "        ####                                                       ####        ",
};

// A shopping basket, again with 79 characters in each row. Below the rim the sides move in by one
// column per row, so every row trades one character of the drawing for one of padding on each
// side. The size 19 must follow the number of rows here too.
const std::array<const char*, 19> SecondPicture = {
    "                                ###############                                ",
    "                           #####               #####                           ",
    "                        ###                         ###                        ",
    "                      ##                               ##                      ",
    "                     #                                   #                     ",
    "                    #                                     #                    ",
    "                    #                                     #                    ",
    "      ###################################################################      ",
    "      ###################################################################      ",
    "        #     |     |     |     |     |     |     |     |     |     | #        ",
    "         #     |     |     |     |     |     |     |     |     |     #         ",
    "          #-----|-----|-----|-----|-----|-----|-----|-----|-----|---#          ",
    "           #     |     |     |     |     |     |     |     |     | #           ",
    "            #     |     |     |     |     |     |     |     |     #            ",
    "             #-----|-----|-----|-----|-----|-----|-----|-----|---#             ",
    "              #     |     |     |     |     |     |     |     | #              ",
    "               #     |     |     |     |     |     |     |     #               ",
    "                #     |     |     |     |     |     |     |   #                ",
    "                 #############################################                 ",
};

// Each block gives up to four lines of introduction, the flags of the font and the number of
// characters in a line. Unused text slots are nullptr, so a loop over them has to stop or skip
// there. The introductions are written to fit the width of their own block: 32 for the
// double-width fonts, half of 64, and 82 for the small one. Here nfpiBig has the one and a half
// times greater height that Printout200Attributes64 describes for nfpiBold.
const std::array<TFontBlock, 7> CapabilityFonts = { {
    TFontBlock { { "Czcionka podstawowa: 64 znaki w linii na papierze 80 mm.", "Poniżej wszystkie znaki drukowalne tej czcionki:", nullptr, nullptr }, 0, 64 },
    TFontBlock { { "Cienka wersja czcionki podstawowej, również 64 znaki w linii.", "Poniżej wszystkie znaki drukowalne cienkiej czcionki:", nullptr, nullptr }, nfpiFontSet2, 64 },
    TFontBlock { { "Czcionka nagłówkowa o podwójnej", "szerokości, 32 znaki w linii:", nullptr, nullptr }, nfpiBold, 32 },
    TFontBlock { { "Cienka wersja czcionki", "nagłówkowej:", nullptr, nullptr }, nfpiFontSet2 | nfpiBold, 32 },
    TFontBlock { { "Duża czcionka: podwójna", "szerokość i półtora raza", "większa wysokość niż czcionka", "podstawowa, 32 znaki w linii:" }, nfpiBig, 32 },
    TFontBlock { { "Cienka wersja dużej", "czcionki:", nullptr, nullptr }, nfpiFontSet2 | nfpiBig, 32 },
    TFontBlock { { "Mała czcionka mieści do 82 znaków w linii na papierze 80 mm. Nie jest dostępna", "w części fiskalnej paragonów i faktur, ale sprawdza się w długich tekstach", "wydruków niefiskalnych. Poniżej wszystkie znaki drukowalne małej czcionki:", nullptr }, nfpiSmall, 82 },
} };
// clang-format on

QString PrintableCharacters()
{
    // Yields 169 characters: 95 for the codes 32 to 126 and 74 from AnsiCodes. The first one is a
    // space, so trimming the result would lose a sample.
    QString characters;
    for (char16_t code = 32; code <= 126; ++code)
        characters += QChar(code);
    // These codes are bytes of Windows-1250, whose upper half differs from Unicode, so they cannot
    // be widened directly as in the loop above. 0xA3, for instance, is Ł in Windows-1250 but the
    // pound sign as U+00A3. The code 0xFF, the ˙ used in some headings, is not in the list.
    for (const quint8 code : AnsiCodes)
        characters += QChar(Common::Windows1250::ToUnicode(code));
    return characters;
}

// Cuts the text of PrintableCharacters into pieces four characters shorter than the line. A width
// of 64 gives runs of 60, 60 and 49 characters; 32 gives six runs of 28 and a last one with a
// single character.
QStringList PrintableCharacterRuns(int lineCharCount)
{
    // With a width of 4 or less this is zero or negative. A run is never empty when its size is
    // compared, so no break happens then and all characters end up in one run.
    const int runLength = lineCharCount - 4;
    QStringList runs { QString() };
    for (const QChar character : PrintableCharacters()) {
        runs.last() += character;
        // The check comes after appending, so a new run is opened as soon as one is full. If the
        // 169 characters divide evenly, as with a width of 17 and runs of 13, the list ends with
        // an empty string.
        if (runs.last().size() == runLength)
            runs << QString();
    }
    return runs;
}

// Spreads the 95 codes from 33 to 127 over full lines, without the margin of four that
// PrintableCharacterRuns leaves and without the Windows-1250 characters. A width of 40 gives lines
// of 40, 40 and 15.
QStringList PrintableCharacterLines(int lineCharCount)
{
    QStringList lines { QString() };
    for (char16_t code = 33; code <= 127; ++code) {
        // Checking before appending means a line is only opened when a character is waiting for
        // it, so no empty line can end the list. A width of zero or less switches the breaking off
        // and returns everything as one line.
        if (lineCharCount > 0 && lines.last().size() == lineCharCount)
            lines << QString();
        lines.last() += QChar(code);
    }
    return lines;
}

// Replaces one character by one code, so the row keeps its length and its columns stay aligned. It
// does not tell borders from content: a hyphen or vertical bar inside a cell would become a line
// code too. Cell texts must therefore avoid the Drawn characters, and the output of
// PrintableCharacters, which contains both, should not go through here.
QString BoxDrawn(const QString& row)
{
    // QString::replace changes the string in place, so the work is done on a copy and the caller's
    // row stays as it was.
    QString drawn = row;
    for (const TBoxCharacter& box : BoxCharacters)
        drawn.replace(QChar(box.Drawn), QChar(box.Code));
    return drawn;
}

// Returns 12 lines, ending with the bar code right after the closing rule.
TLines Coupon()
{
    return Joined({ CouponLines });
}

// Takes no width because its parts are all written for 40 characters; on wider paper the
// introduction simply stays narrow. Printout200FeedAndRules has to come before AttributeMatrixRest
// for the numbers 1 and 2 to precede 3.
TLines AttributeMatrix()
{
    return Joined({ Printout200Head, Printout200Intro40, Printout200FeedAndRules, AttributeMatrixRest });
}

// Begins printout 200 with sections 1 and 2. Only the introduction depends on the width: 22 lines
// when wide, 23 otherwise. Pass the same value of wide to the other Printout200 functions, or the
// layouts will be mixed within one printout.
TLines Printout200Opening(bool wide)
{
    return wide ? Joined({ Printout200Head, Printout200Intro64, Printout200FeedAndRules })
                : Joined({ Printout200Head, Printout200Intro40, Printout200FeedAndRules });
}

// Opens section 3 and ends by announcing the character sample, so it follows Printout200Opening
// and comes before the regular characters.
TLines Printout200NormalFont(bool wide)
{
    return wide ? Joined({ Printout200Normal64 }) : Joined({ Printout200Normal40 });
}

// Has no heading of its own, since it continues section 3. It belongs after the regular characters
// and before the sample in the thin font.
TLines Printout200ThinFont(bool wide)
{
    return wide ? Joined({ Printout200Thin64 }) : Joined({ Printout200Thin40 });
}

// Still part of section 3; the heading font and the enlarged samples come after both character
// samples and before Printout200Closing starts section 4.
TLines Printout200Attributes(bool wide)
{
    return wide ? Joined({ Printout200Attributes64 }) : Joined({ Printout200Attributes40 });
}

// Joins 2 + 21 + 12 = 35 lines holding sections 4 to 7. There is no wide argument, so the three
// arrays must remain printable at 40 characters.
TLines Printout200Closing()
{
    return Joined({ Printout200GraphicsHeading, ProgrammedGraphicsLines, Printout200Ending });
}

// Returns the same 21 lines that Printout200Closing embeds, so an edit to the array alters both
// printouts.
TLines ProgrammedGraphics()
{
    return Joined({ ProgrammedGraphicsLines });
}

// Ends with the heading of section 3, so the fonts described in CapabilityFonts fit directly after
// it.
TLines CapabilityOpening()
{
    return Joined({ CapabilityOpeningLines });
}

// Starts without a heading because it carries on the font section, after the individual fonts have
// been shown.
TLines CapabilityAttributes()
{
    return Joined({ CapabilityAttributesLines });
}

// Comes last, with sections 7 to 9. Unlike Printout200Closing it contains no graphics, so
// ProgrammedGraphics is not covered by calling it.
TLines CapabilityClosing()
{
    return Joined({ CapabilityClosingLines });
}

// Written for 64 characters: the second title line has 28 characters, which at double width take
// 56 columns and would not fit a narrow layout.
TLines ReceiptPartOpening()
{
    return Joined({ ReceiptPartOpeningLines });
}

// Returned separately from ReceiptPartOpening, so that other lines can be placed between the two
// and the pictures directly after this text.
TLines ReceiptPartPicturesIntroduction()
{
    return Joined({ ReceiptPartPicturesLines });
}

} // namespace Commands::PrintoutSamples
