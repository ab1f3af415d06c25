// Non-fiscal printouts: a catalogued printout item by item, the free-form
// printout 200 as one list or line by line, the printer's capabilities, the
// left margin and the paper counter, cutting inside a printout, card
// receipts and a long QR code.
#include "Commands.Helpers.h"
#include "Commands.PrintoutSamples.h"
#include "Commands.StateGuard.h"
#include "Demo.MainWindow.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace {

// The identity printed under printout 200.
const char* const SampleCashier = "Jan Przykładowy";
const char* const SampleCheckout = "Kasa 1";
const char* const SampleSystemNumber = "123456789#32";

// The drivers of the 64-character online printers.
constexpr std::array<const char*, 3> CapabilityDrivers
    = { "KESTRO ONLINE PL 1.0", "KESTRO ONLINE PL 2.0", "ONLINE PL 3.0" };

// The twelve demo graphics, slot by slot; slot 0 is the header logo.
constexpr std::array<const char*, 12> DemoGraphicFiles
    = { "00 orvanta.bmp", "01 buty1.bmp", "02 buty2.bmp", "03 buty3.bmp", "04 zdjęcie1.bmp", "05 zdjęcie2.bmp",
          "06 zdjęcie3.bmp", "07 singer1.bmp", "08 singer2.bmp", "09 singer3.bmp", "10 singer4.bmp", "11 prezent.bmp" };

// The footer of the printouts made by the named control function.
IZelkFPVariantList SampleFooterLines(const QString& function)
{
    // The texts form one sentence over three lines; the last one takes the function's name in
    // place of %1.
    IZelkFPVariantList footer;
    footer.Add(QString("Test drukowania wydruku niefiskalnego"));
    footer.Add(QString("o dowolnej treści za pomocą dedykowanej"));
    footer.Add(QString("funkcji \"%1\"").arg(function));
    return footer;
}

// The card payment both card receipts confirm.
IZelkFPCardTransaction SampleCardTransaction()
{
    // Shared by CardReceipt and CardReceiptNoPrompt, so their printouts differ only in the number
    // of copies and the prompt.
    IZelkFPCardTransaction transaction;
    transaction.ReceiptNumber = "1234-01";
    transaction.TerminalNumber = "12";
    transaction.Customer = "JAN PRZYKLADOWY";
    transaction.CardName = "VISA";
    transaction.CardNumber = "1234 7890 13 12";
    transaction.CardExpMonth = 9;
    transaction.CardExpYear = 2001;
    transaction.Amount = Commands::Helpers::Currency(100.00);
    transaction.AuthorizationCode = "648203";
    transaction.CardTransactionType = zfpcttSale;
    return transaction;
}

// A flags-and-lines list of the lines: the flags, then the text, of each.
IZelkFPVariantList FlagsAndLinesOf(const Commands::PrintoutSamples::TLines& lines)
{
    // Two entries per line, so three lines give six: flags, text, flags, text, flags, text. The
    // lambdas that build such lists by hand keep the same order, since nothing but position tells
    // the two apart.
    IZelkFPVariantList list;
    for (const Commands::PrintoutSamples::TPrintoutLine& line : lines) {
        list.Add(line.Flags);
        list.Add(QString(line.Text));
    }
    return list;
}

} // namespace

void TZelkFiscalPrinterLibTest::NonFiscalPrintouts()
{
    // Printout 22, the confirmation of a card transaction, with header 2;
    // its item 14 takes one text of 31 characters.
    IZelkFPVariantList arguments;
    // Replaces the content of the one shared list instead of adding to it, so each item gets its
    // own text alone. Called with empty braces it leaves an empty list.
    const auto addArguments = [&arguments](std::initializer_list<QString> contents) {
        arguments.Clear();
        for (const QString& content : contents)
            arguments.Add(content);
    };
    ShowTestResult(FP.OpenNonFiscalPrintout(22, 2), "OpenNonFiscalPrintout");
    // The sentence is cut every 31 characters without regard to words, and the last two pieces are
    // filled up with blanks to the same length. Any new text has to be divided in the same way.
    for (const char* piece : { "Litwo, Ojczyzno moja, Ty jesteś", " jak zdrowie. Ile cię trzeba ce",
             "nić, ten tylko się dowie, kto  ", "cię stracił.                   " }) {
        addArguments({ piece });
        ShowTestResult(FP.NonFiscalPrintoutItem(22, 14, arguments), "NonFiscalPrintoutItem");
    }
    // The closing takes the same list as its footer, so it must be emptied first, or the last
    // piece would be printed again.
    addArguments({});
    ShowTestResult(FP.CloseNonFiscalPrintout(22, "", arguments), "CloseNonFiscalPrintout");
}

// Besides being a command of its own, this gives PrintCopyOfDocumentsFromGroup and
// PrintCopyOfDocumentsByType the document they copy, so it has to remain a non-fiscal printout.
void TZelkFiscalPrinterLibTest::NonFiscalPrintout200_1()
{
    using namespace Commands::PrintoutSamples;
    // A coupon: no cashier, checkout or system number, and no footer list
    // at all.
    const IZelkFPVariantList flagsAndLines = FlagsAndLinesOf(Coupon());
    ShowTestResult(FP.NonFiscalPrintout200(flagsAndLines, true, true, "", "", "", nullptr), "NonFiscalPrintout200_1");
}

void TZelkFiscalPrinterLibTest::NonFiscalPrintout200_2()
{
    using namespace Commands::PrintoutSamples;
    const IZelkFPVariantList flagsAndLines = FlagsAndLinesOf(AttributeMatrix());
    const IZelkFPVariantList footer = SampleFooterLines("NonFiscalPrintout200");
    ShowTestResult(
        FP.NonFiscalPrintout200(flagsAndLines, true, true, SampleCashier, SampleCheckout, SampleSystemNumber, &footer),
        "NonFiscalPrintout200");
}

void TZelkFiscalPrinterLibTest::NonFiscalPrintout200_AsBlock()
{
    NonFiscalPrintout200_3(false);
}

void TZelkFiscalPrinterLibTest::NonFiscalPrintout200_AsSeparatedLines()
{
    NonFiscalPrintout200_3(true);
}

// Builds one printout in two ways. As a block, the lines are collected and nothing is printed
// until the single call at the end; as separated lines, the printout is opened first, each line is
// sent as it comes, and it is closed at the end. The local function add hides the difference, so
// the content below is written once.
void TZelkFiscalPrinterLibTest::NonFiscalPrintout200_3(bool SeparatedLines)
{
    using namespace Commands::PrintoutSamples;
    // The line width chooses the texts and the length of the character
    // runs.
    IZelkPrnInfo info;
    // The control's own value is the fallback; the width the device reports replaces it when the
    // read succeeds.
    int lineCharCount = FP.LineCharCount();
    if (FP.ReadPrinterInfo(info, zfpitPrnGeneralInfo))
        lineCharCount = info.GeneralInfo.Value("LineCharCount").toInt();
    // Worked out once and printed twice, in the normal and in the thin font.
    const QStringList printableCharacters = PrintableCharacterRuns(lineCharCount);

    // The device's graphic list, read once when the first graphic line
    // comes; a failed read counts as an empty list.
    IZelkFPVariantList graphics;
    // Kept apart from the list itself, because an empty list may also be the result of a read;
    // testing the list would ask the device again at each graphic line.
    bool graphicsRead = false;
    const auto graphicProgrammed = [&](const QString& id) {
        if (!graphicsRead && !FP.ReadPrintoutGraphicList(graphics))
            graphics.Clear();
        // Set after a failed read as well, so the device is asked at most once per printout.
        graphicsRead = true;
        for (int i = 0; i < graphics.Count(); ++i)
            if (graphics.Items(i).toString() == id)
                return true;
        return false;
    };

    // Has two uses: in block mode it gathers the whole printout, and with separated lines it holds
    // just the text of the current one.
    IZelkFPVariantList flagsAndLines;
    if (SeparatedLines)
        ShowTestResult(FP.OpenNonFiscalPrintout(200, 0), "OpenNonFiscalPrintout");
    // A line joins the list, or is printed at once as an item chosen by its
    // flags as a whole: combined flags print as an ordinary line.
    const auto add = [&](const QString& text, int flags) {
        if (!SeparatedLines) {
            flagsAndLines.Add(flags);
            flagsAndLines.Add(text);
            return;
        }
        // Only the text goes into the list here, because the flags are an argument of
        // NonFiscalPrintoutItemEx.
        flagsAndLines.Clear();
        flagsAndLines.Add(text);
        int printout = 200;
        int item = 0;
        // Compares the whole value, not single bits: nfpiUnderline alone selects item 254, while
        // nfpiBold | nfpiCenter matches no case and stays printout 200, item 0. A bar code changes
        // the printout number and keeps item 0.
        switch (flags) {
        case nfpiEmptyLine:
            item = 255;
            break;
        case nfpiUnderline:
            item = 254;
            break;
        case nfpiGraphic:
            item = 250;
            // The text of a graphic line is the graphic's identifier. A missing one is reported as
            // a success and left out, and the printout goes on with the next line. In block mode
            // this test is not made.
            if (!graphicProgrammed(text)) {
                ShowTestResult(
                    true, "NonFiscalPrintoutItemEx: graphic " + text + " not programmed in device - skipped");
                return;
            }
            break;
        case nfpiBarCode:
            printout = 254;
            break;
        default:
            break;
        }
        ShowTestResult(FP.NonFiscalPrintoutItemEx(printout, item, flags, flagsAndLines), "NonFiscalPrintoutItemEx");
    };
    const auto addLines = [&add](const TLines& lines) {
        for (const TPrintoutLine& line : lines)
            add(line.Text, line.Flags);
    };
    const auto addPrintableCharacters = [&](int flags) {
        for (const QString& run : printableCharacters)
            add(run, flags);
        add("", nfpiEmptyLine);
    };

    // Only a width of exactly 64 selects the wide texts; every other width gets the narrow ones.
    const bool wide = lineCharCount == 64;
    // The printable characters follow the introduction of the font they show, so these calls must
    // keep their order.
    addLines(Printout200Opening(wide));
    addLines(Printout200NormalFont(wide));
    addPrintableCharacters(0);
    addLines(Printout200ThinFont(wide));
    addPrintableCharacters(nfpiFontSet2);
    addLines(Printout200Attributes(wide));
    addLines(Printout200Closing());

    const IZelkFPVariantList footer = SampleFooterLines("NonFiscalPrintout200");
    // The mode must be the one tested at the opening: a printout opened line by line needs its
    // closing, while the block form opens and closes within one call. Cashier, checkout and system
    // number are passed only in the block form.
    if (SeparatedLines)
        ShowTestResult(FP.CloseNonFiscalPrintout(200, "", footer), "CloseNonFiscalPrintout");
    else
        ShowTestResult(FP.NonFiscalPrintout200(
                           flagsAndLines, true, true, SampleCashier, SampleCheckout, SampleSystemNumber, &footer),
            "NonFiscalPrintout200");
}

// Prepares the device first (options, then graphics) and only then builds the list of lines, which
// goes out in one call at the end. The graphics must be in their slots before that call, because
// part 5 prints them from there.
void TZelkFiscalPrinterLibTest::NonFiscalPrintout()
{
    // The printout shows the 64-character online printers.
    const QString driver = FP.PrinterDriver();
    // The whole driver name has to match, version included, so a new version is skipped until it
    // is added to CapabilityDrivers.
    if (std::find(CapabilityDrivers.begin(), CapabilityDrivers.end(), driver) == CapabilityDrivers.end()) {
        // Said, so that a test run does not take a command without results
        // for an error.
        ShowTestResult(true, "NonFiscalPrintout skipped: driver " + driver + " not supported");
        return;
    }

    using namespace Commands::PrintoutSamples;
    // FERNO and ROKTA have a second character matrix for text pictures.
    bool pictureMatrix = false;
    // When the version cannot be read, pictureMatrix stays false and the pictures are printed with
    // the small font alone.
    QString device;
    QString version;
    if (FP.ReadVersion(device, version))
        pictureMatrix = device.toUpper().contains("FERNO") || device.toUpper().contains("ROKTA");

    // 80 mm paper (64 = 1) and QR codes of scale 3.
    IZelkFPOptions options;
    for (const auto& [index, value] : { std::pair(64, 1), std::pair(65, 0), std::pair(39, 3), std::pair(65, 0) }) {
        // Add gives the position of the new entry, and the reference lets the two assignments
        // below fill that entry in place.
        IZelkFPOption& option = options.Items(options.Add());
        option.Index = index;
        option.Value = value;
    }
    ShowTestResult(FP.WriteOptions(options), "FP.WriteOptions(...)");

    // The demo graphics go to the slots 0 to 11, each only when the device
    // holds another picture there.
    const int graphicWidth = DeviceGraphicWidth();
    // Fits the file to the paper, compares its checksum with the slot's, and writes only on a
    // difference. A repeated run therefore leaves the slots that already hold the right picture
    // untouched. Each early return affects one slot; the others are still handled.
    const auto programPrintoutGraphicIfNeeded = [&](const QString& fileName, int index) {
        QString deviceName;
        QString deviceVersion;
        if (!FP.ReadVersion(deviceName, deviceVersion))
            return;
        const QString note = QString("ProgramPrintoutGraphic %1").arg(index);
        const QString source = FittedBitmapFile(fileName, graphicWidth);
        if (source.isEmpty()) {
            ShowTestResult(true, note + ": cannot fit bitmap to this device - skipped");
            return;
        }
        // FittedBitmapFile returns the name it was given when the bitmap is narrow enough, so a
        // different name means a scaled copy.
        if (source != fileName)
            ShowTestResult(true, note + QString(": scaled to %1 px for this device").arg(graphicWidth));
        QString fileCRC;
        // The checksum is taken from the fitted file, because that is what would be written to the
        // slot; the original's would not match a scaled picture.
        if (!FP.CalculateBitmapCRC(deviceName, source, fileCRC)) {
            // A printer that cannot say a file's checksum keeps its slot.
            ShowTestResult(true,
                note
                    + (FP.LastCallNotInProtocol() ? ": checksum not in the printer's protocol - slot kept"
                                                  : ": bitmap too large for this device - skipped"));
            return;
        }
        QString deviceCRC;
        // Both sides are put in upper case because the checksums are hexadecimal text, where
        // "00af" and "00AF" are the same value. When the slot's checksum cannot be read, the slot
        // is left as it is.
        if (FP.ReadBitmapCRC(btPrintout, index, deviceCRC) && deviceCRC.toUpper() != fileCRC.toUpper()) {
            // An empty slot needs no delete.
            if (deviceCRC != "0000")
                FP.DeleteBitmap(btPrintout, index);
            FP.WriteBitmap(btPrintout, index, 0, source);
        }
    };
    // The position in DemoGraphicFiles is the slot number, so moving a name in that array moves
    // its picture to another slot.
    for (int slot = 0; slot < int(DemoGraphicFiles.size()); ++slot)
        programPrintoutGraphicIfNeeded(AssetPath("Grafiki") + "/" + DemoGraphicFiles[size_t(slot)], slot);

    IZelkFPNonFiscalPrintoutOpenParameters openParameters;
    openParameters.CancelPreviousNonFiscalPrintout = true;
    openParameters.SkipLinesPrintingResultChecking = true;
    openParameters.InsertLeftMargin = false;
    openParameters.WithoutLeftAndRightNIEFISKALNY = true;
    IZelkFPVariantList flagsAndLines;
    IZelkFPNonFiscalPrintoutCloseParameters closeParameters;
    // Flags first, then text, as in FlagsAndLinesOf; the control reads the list in pairs, so one
    // missing entry would shift all that follow.
    const auto add = [&flagsAndLines](const QString& text, int flags) {
        flagsAndLines.Add(flags);
        flagsAndLines.Add(text);
    };
    const auto addLines = [&add](const TLines& lines) {
        for (const TPrintoutLine& line : lines)
            add(line.Text, line.Flags);
    };
    // Table rows are drawn with the device's box-drawing characters.
    const auto tab = [&add](const QString& row, int flags) { add(BoxDrawn(row), flags); };
    const auto addPrintableCharacters = [&add](int lineCharCount, int flags) {
        for (const QString& line : PrintableCharacterLines(lineCharCount))
            add(line, flags);
    };

    addLines(CapabilityOpening());
    // Every font gets the same layout: its sample lines, the printable characters in its own line
    // width, and a rule between blank lines.
    for (const TFontBlock& font : CapabilityFonts) {
        // Null entries are passed over, so a font may have fewer sample lines than its block has
        // room for.
        for (const char* line : font.Lines)
            if (line)
                add(line, font.Flags);
        add("", nfpiEmptyLine);
        addPrintableCharacters(font.RunWidth, font.Flags);
        add("", nfpiEmptyLine);
        add("", nfpiUnderline);
        add("", nfpiEmptyLine);
    }
    addLines(CapabilityAttributes());

    add("4. Drukowanie tabel:", nfpiBold);
    add("", nfpiEmptyLine);
    add("Czcionka zwykła:", nfpiCenter);
    // Table rows must go through tab and not add, or the characters they are drafted with would be
    // printed as they stand.
    for (const char* row : NormalFontTable)
        tab(row, 0);
    add("", nfpiEmptyLine);
    add("Czcionka mała:", nfpiSmall | nfpiCenter);
    for (const char* row : SmallFontTable)
        tab(row, nfpiSmall);
    add("", nfpiEmptyLine);
    add("", nfpiUnderline);
    add("", nfpiEmptyLine);

    add("5. Drukowanie zaprogramowanych:", nfpiBold);
    add("   wcześniej grafik:", nfpiBold);
    add("", nfpiEmptyLine);
    addLines(ProgrammedGraphics());

    add("6. Grafiki drukowane bez wcześ-", nfpiBold);
    add("   niejszego programowania:", nfpiBold);
    add("", nfpiEmptyLine);
    add("", nfpiEmptyLine);
    // The small font is used either way; printers with the second matrix get nfpiASCIIArt on top
    // of it.
    const int pictureFlags = pictureMatrix ? nfpiASCIIArt | nfpiSmall : nfpiSmall;
    // The spans give both pictures one type, so a single loop prints them whatever their number of
    // rows.
    for (const auto& picture :
        { std::span<const char* const>(FirstPicture), std::span<const char* const>(SecondPicture) }) {
        for (const char* row : picture)
            add(row, pictureFlags);
        add("", nfpiEmptyLine);
        add("", nfpiEmptyLine);
    }
    addLines(CapabilityClosing());

    closeParameters.FooterLines = SampleFooterLines("NonFiscalPrintout");
    closeParameters.Checkout = SampleCheckout;
    closeParameters.Cashier = SampleCashier;
    closeParameters.SystemNumber = SampleSystemNumber;
    // The first moment at which any of the text leaves for the printer; the options and graphics
    // were sent earlier.
    ShowTestResult(FP.NonFiscalPrintout(openParameters, flagsAndLines, closeParameters), "NonFiscalPrintout");
}

void TZelkFiscalPrinterLibTest::OpenNonFiscalPrintoutEx()
{
    // Without and with the left margin; each printout shows the length of
    // paper printed so far.
    for (const bool useLeftMargin : { false, true }) {
        ShowTestResult(FP.OpenNonFiscalPrintoutEx(200, 1, useLeftMargin), "OpenNonFiscalPrintout");
        int millimetres = 0;
        // Read while the printout is open, so that the figure can be printed in that same
        // document.
        ShowTestResult(FP.ReadPrintedPaperLength(millimetres), "ReadPrintedPaperLength");
        IZelkFPVariantList arguments;
        arguments.Add(QString("Ilość zadrukowanego papieru [mm]: %1").arg(millimetres));
        ShowTestResult(FP.NonFiscalPrintoutItemEx(200, 0, 0, arguments), "NonFiscalPrintoutItemEx");
        ShowTestResult(FP.CloseNonFiscalPrintout(200, "", IZelkFPVariantList()), "CloseNonFiscalPrintout");
    }
}

void TZelkFiscalPrinterLibTest::FeedAndCutInOpenDocument()
{
    IZelkFPVariantList arguments;
    // Prints one plain line at a time into the open printout; the list is cleared so that the
    // previous text is not sent again.
    const auto print = [&](const QString& text) {
        arguments.Clear();
        arguments.Add(text);
        ShowTestResult(FP.NonFiscalPrintoutItemEx(200, 0, 0, arguments), "NonFiscalPrintoutItemEx");
    };
    ShowTestResult(FP.OpenNonFiscalPrintoutEx(200, 1, false), "OpenNonFiscalPrintout");
    print("Przykład wydruku bez odcięcia");
    print("przy użyciu obcinacza.");
    // The first printout makes the same call as the second but asks for no cut, so the two can be
    // compared on paper.
    ShowTestResult(FP.FeedAndCutInOpenDocument(zfpcmNoCut, zfpfmNoFeed), "FeedAndCutInOpenDocument");
    ShowTestResult(FP.CloseNonFiscalPrintout(200, "", IZelkFPVariantList()), "CloseNonFiscalPrintout");

    ShowTestResult(FP.OpenNonFiscalPrintoutEx(200, 1, false), "OpenNonFiscalPrintout");
    print("Przykład wydruku z pełnym");
    // The cut stands between the two lines, so the first stays on the piece cut off and the second
    // starts the next, although both belong to one document.
    ShowTestResult(FP.FeedAndCutInOpenDocument(zfpcmFullCut, zfpfmNoFeed), "FeedAndCutInOpenDocument");
    print("odcięciem za pomocą obcinacza");
    ShowTestResult(FP.CloseNonFiscalPrintout(200, "", IZelkFPVariantList()), "CloseNonFiscalPrintout");
}

void TZelkFiscalPrinterLibTest::CardReceipt()
{
    // The printer waits for a key on its keyboard before the copy.
    const IZelkFPCardTransaction transaction = SampleCardTransaction();
    TControlStateGuard guard(FP);
    // Noted before SetTimeout, so that the earlier value comes back when the method ends. The wait
    // for the key falls within the CardReceipt call, which is why it needs the longer time-out.
    guard.KeepTimeout();
    FP.SetTimeout(Commands::Helpers::LongOperationTimeoutMs);
    ShowTestResult(FP.CardReceipt(transaction, 2, true), "CardReceipt");
}

void TZelkFiscalPrinterLibTest::CardReceiptNoPrompt()
{
    const IZelkFPCardTransaction transaction = SampleCardTransaction();
    // With one copy and no prompt there is no wait for the operator, so the time-out is left as it
    // is.
    ShowTestResult(FP.CardReceipt(transaction, 1, false), "CardReceipt(1 copy, no prompt)");
}

void TZelkFiscalPrinterLibTest::QRCodeTest()
{
    using namespace Commands::PrintoutSamples;
    // Option 39 is the scale of QR codes.
    IZelkFPOptions options;
    for (const auto& [index, value] : { std::pair(39, 3), std::pair(65, 0) }) {
        IZelkFPOption& option = options.Items(options.Add());
        option.Index = index;
        option.Value = value;
    }
    // The scale has to be set before the printout that contains the code is sent.
    ShowTestResult(FP.WriteOptions(options), "FP.WriteOptions(...)");

    IZelkFPNonFiscalPrintoutOpenParameters openParameters;
    openParameters.CancelPreviousNonFiscalPrintout = true;
    openParameters.SkipLinesPrintingResultChecking = true;
    openParameters.InsertLeftMargin = false;
    openParameters.WithoutLeftAndRightNIEFISKALNY = true;
    IZelkFPVariantList flagsAndLines;
    const auto add = [&flagsAndLines](const QString& text, int flags) {
        flagsAndLines.Add(flags);
        flagsAndLines.Add(text);
    };
    add("Kod QR:", nfpiBig | nfpiCenter);
    add("", nfpiEmptyLine);
    // With nfpiQrCode the text is the content to encode, not a line to print.
    add(CertificateLink, nfpiQrCode);
    add("", nfpiEmptyLine);
    // Left at its initial values: this printout sets no footer, cashier, checkout or system
    // number.
    const IZelkFPNonFiscalPrintoutCloseParameters closeParameters;
    ShowTestResult(FP.NonFiscalPrintout(openParameters, flagsAndLines, closeParameters), "NonFiscalPrintout");
}
