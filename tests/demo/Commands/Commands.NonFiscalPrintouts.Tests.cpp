/*
 * Checks the demo's non-fiscal printouts, from single calls to the long sample printouts, against
 * a scripted device model. A Run executes one command and returns its reported steps; Call,
 * CallCount and Items then look into the journal of that latest run, so they have to be used
 * before the next one. Assigning a new TZelkDeviceModel drops printed lines, options and graphics
 * left by earlier commands. The later tests prepare line width, driver name, device name or stored
 * graphics first and follow how the printout adapts to them.
 */
#include "Commands.PrintoutSamples.h"
#include "CommandTestSupport.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

// The brackets are the ones the journal puts around a list, as in Lines=[], so the expected calls
// add none of their own. The %1 takes the function name.
const QString NonFiscalFooter = QStringLiteral(
    "[Test drukowania wydruku niefiskalnego, o dowolnej treści za pomocą dedykowanej, funkcji \"%1\"]");

// The model reads this line width.
void Width(DemoCommandTest& t, int lineCharCount)
{
    // Has to follow any assignment of a new model, which would discard the width.
    t.Model().LineCharCount = lineCharCount;
}

// The printout's items, each as "printout/item/flags: text", from the
// journal.
QStringList Items(const DemoCommandTest& t)
{
    // The pattern requires the Ex name, so calls of the plain NonFiscalPrintoutItem are left out.
    // The text group is greedy and anchored to the closing brackets at the end, so brackets within
    // a printed line stay part of it.
    const QRegularExpression item(QStringLiteral(
        "^NonFiscalPrintoutItemEx\\(PrintoutID=(\\d+), ItemID=(\\d+), Flags=(\\d+), Arguments=\\[(.*)\\]\\)$"));
    // Journal order is kept, so the list reads as the printout does. Printing graphic 0, for
    // example, gives "200/250/1024: 0".
    QStringList items;
    for (const TScriptedZelkDevice::TJournalEntry& entry : t.Script().Journal()) {
        const QRegularExpressionMatch match = item.match(entry.Call);
        if (match.hasMatch())
            items << QStringLiteral("%1/%2/%3: %4")
                         .arg(match.captured(1), match.captured(2), match.captured(3), match.captured(4));
    }
    return items;
}

} // namespace

TEST_F(DemoCommandTest, NonFiscalPrintoutCommandsReportEveryCallAndGoOnAfterAFailure)
{
    // Steps and calls are both listed because they can differ. OpenNonFiscalPrintoutEx is reported
    // without its Ex, CardReceiptNoPrompt describes its arguments in the step, and the block
    // printout reads the printer info without reporting it.
    const TCommandCase cases[] = {
        { "NonFiscalPrintouts", nullptr,
            { "+ OpenNonFiscalPrintout", "+ NonFiscalPrintoutItem", "+ NonFiscalPrintoutItem",
                "+ NonFiscalPrintoutItem", "+ NonFiscalPrintoutItem", "+ CloseNonFiscalPrintout" },
            { "OpenNonFiscalPrintout", "NonFiscalPrintoutItem", "NonFiscalPrintoutItem", "NonFiscalPrintoutItem",
                "NonFiscalPrintoutItem", "CloseNonFiscalPrintout" } },
        // Items sent after a failed open fail in turn.
        { "NonFiscalPrintouts", RefuseNext("OpenNonFiscalPrintout", 1002),
            { "- OpenNonFiscalPrintout", "- NonFiscalPrintoutItem", "- NonFiscalPrintoutItem",
                "- NonFiscalPrintoutItem", "- NonFiscalPrintoutItem", "- CloseNonFiscalPrintout" },
            {} },
        { "NonFiscalPrintout200_1", nullptr, { "+ NonFiscalPrintout200_1" }, { "NonFiscalPrintout200" } },
        { "NonFiscalPrintout200_2", nullptr, { "+ NonFiscalPrintout200" }, { "NonFiscalPrintout200" } },
        { "NonFiscalPrintout200_2", RefuseNext("NonFiscalPrintout200", 1002), { "- NonFiscalPrintout200" }, {} },
        { "NonFiscalPrintout200_AsBlock", nullptr, { "+ NonFiscalPrintout200" },
            { "ReadPrinterInfo", "NonFiscalPrintout200" } },
        { "OpenNonFiscalPrintoutEx", nullptr,
            { "+ OpenNonFiscalPrintout", "+ ReadPrintedPaperLength", "+ NonFiscalPrintoutItemEx",
                "+ CloseNonFiscalPrintout", "+ OpenNonFiscalPrintout", "+ ReadPrintedPaperLength",
                "+ NonFiscalPrintoutItemEx", "+ CloseNonFiscalPrintout" },
            { "OpenNonFiscalPrintoutEx", "ReadPrintedPaperLength", "NonFiscalPrintoutItemEx", "CloseNonFiscalPrintout",
                "OpenNonFiscalPrintoutEx", "ReadPrintedPaperLength", "NonFiscalPrintoutItemEx",
                "CloseNonFiscalPrintout" } },
        { "FeedAndCutInOpenDocument", nullptr,
            { "+ OpenNonFiscalPrintout", "+ NonFiscalPrintoutItemEx", "+ NonFiscalPrintoutItemEx",
                "+ FeedAndCutInOpenDocument", "+ CloseNonFiscalPrintout", "+ OpenNonFiscalPrintout",
                "+ NonFiscalPrintoutItemEx", "+ FeedAndCutInOpenDocument", "+ NonFiscalPrintoutItemEx",
                "+ CloseNonFiscalPrintout" },
            {} },
        { "CardReceipt", nullptr, { "+ CardReceipt" }, { "CardReceipt" } },
        { "CardReceiptNoPrompt", nullptr, { "+ CardReceipt(1 copy, no prompt)" }, { "CardReceipt" } },
        { "QRCodeTest", nullptr, { "+ FP.WriteOptions(...)", "+ NonFiscalPrintout" },
            { "WriteOptions", "NonFiscalPrintout" } },
        // A failed write of the options is reported; the printout follows.
        { "QRCodeTest", RefuseNext("WriteOptions", 4), { "- FP.WriteOptions(...)", "+ NonFiscalPrintout" }, {} },
    };
    RunCommandCases(*this, cases);
}

TEST_F(DemoCommandTest, NonFiscalPrintoutCommandsPassWhatTheirPartsSay)
{
    Run(QStringLiteral("NonFiscalPrintouts"));
    EXPECT_EQ(Call(QStringLiteral("OpenNonFiscalPrintout")),
        QStringLiteral("OpenNonFiscalPrintout(PrintoutID=22, HeaderID=2)"));
    for (int n = 0; n < 4; ++n) {
        const QRegularExpressionMatch text = QRegularExpression(QStringLiteral("Arguments=\\[(.*)\\]\\)$"))
                                                 .match(Call(QStringLiteral("NonFiscalPrintoutItem"), n));
        ASSERT_TRUE(text.hasMatch());
        // Every item is exactly 31 characters wide. "Litwo, Ojczyzno moja, Ty jesteś" fills that
        // width by itself, while a shorter line is padded with spaces, as the one ending in "kto"
        // shows below.
        EXPECT_EQ(text.captured(1).size(), 31) << text.captured(1).toStdString();
    }
    EXPECT_TRUE(
        Call(QStringLiteral("NonFiscalPrintoutItem"), 0).contains(QStringLiteral("[Litwo, Ojczyzno moja, Ty jesteś]")));
    EXPECT_TRUE(Call(QStringLiteral("NonFiscalPrintoutItem"), 2).endsWith(QStringLiteral("kto  ])")));
    EXPECT_EQ(Call(QStringLiteral("CloseNonFiscalPrintout")),
        QStringLiteral("CloseNonFiscalPrintout(PrintoutID=22, SystemNumber=\"\", Lines=[])"));

    // The coupon: no identity and no footer list at all, unlike an empty one.
    Run(QStringLiteral("NonFiscalPrintout200_1"));
    // In the journal a list that was not passed leaves nothing after the equals sign, while an
    // empty one is written as [], as for the Lines of the close above.
    const QString coupon = Call(QStringLiteral("NonFiscalPrintout200"));
    EXPECT_TRUE(
        coupon.endsWith(QStringLiteral(", SkipLinesPrintingResultChecking=True, CancelPreviousNonFiscalPrintout=True, "
                                       "Cashier=\"\", Checkout=\"\", SystemNumber=\"\", FooterLines=)")))
        << coupon.toStdString();
    // Flags and texts alternate in one flat list: 5 goes with the headline, and 16 goes with an
    // empty text, which shows as nothing between two commas.
    EXPECT_TRUE(
        coupon.startsWith(QStringLiteral("NonFiscalPrintout200(FlagsAndLines=[5, Promocja Weekendowa!, 16, , ")));
    EXPECT_TRUE(coupon.contains(QStringLiteral(", 2048, 1174926#85], ")));

    Run(QStringLiteral("NonFiscalPrintout200_2"));
    const QString matrix = Call(QStringLiteral("NonFiscalPrintout200"));
    EXPECT_TRUE(matrix.endsWith(
        QStringLiteral("Cashier=\"Jan Przykładowy\", Checkout=\"Kasa 1\", SystemNumber=\"123456789#32\", "
                       "FooterLines=")
        + NonFiscalFooter.arg(QStringLiteral("NonFiscalPrintout200")) + QLatin1Char(')')))
        << matrix.toStdString();

    // The printed length is read from the model, so lines from the runs above would add to it.
    // With a new model the first printout reports 0.
    Model() = TZelkDeviceModel();
    Run(QStringLiteral("OpenNonFiscalPrintoutEx"));
    EXPECT_EQ(Call(QStringLiteral("OpenNonFiscalPrintoutEx"), 0),
        QStringLiteral("OpenNonFiscalPrintoutEx(PrintoutID=200, HeaderID=1, UseLeftMargin=False)"));
    EXPECT_EQ(Call(QStringLiteral("OpenNonFiscalPrintoutEx"), 1),
        QStringLiteral("OpenNonFiscalPrintoutEx(PrintoutID=200, HeaderID=1, UseLeftMargin=True)"));
    // The second printout counts the first one's lines.
    EXPECT_EQ(Items(*this),
        QStringList({ QStringLiteral("200/0/0: Ilość zadrukowanego papieru [mm]: 0"),
            QStringLiteral("200/0/0: Ilość zadrukowanego papieru [mm]: 4") }));

    Run(QStringLiteral("FeedAndCutInOpenDocument"));
    EXPECT_EQ(Call(QStringLiteral("FeedAndCutInOpenDocument"), 0),
        QStringLiteral("FeedAndCutInOpenDocument(PaperCutMode=0, PaperFeedMode=0)"));
    EXPECT_EQ(Call(QStringLiteral("FeedAndCutInOpenDocument"), 1),
        QStringLiteral("FeedAndCutInOpenDocument(PaperCutMode=1, PaperFeedMode=0)"));
    // Items leaves out the cuts. The first two texts belong to the first printout, whose cut
    // follows both; in the second printout the cut falls between the third and fourth text.
    EXPECT_EQ(Items(*this),
        QStringList({ QStringLiteral("200/0/0: Przykład wydruku bez odcięcia"),
            QStringLiteral("200/0/0: przy użyciu obcinacza."), QStringLiteral("200/0/0: Przykład wydruku z pełnym"),
            QStringLiteral("200/0/0: odcięciem za pomocą obcinacza") }));

    Run(QStringLiteral("CardReceiptNoPrompt"));
    // The journal writes the fields of a structure in alphabetical order and the amount with four
    // decimals, so the expected text has to do the same.
    EXPECT_EQ(Call(QStringLiteral("CardReceipt")),
        QStringLiteral("CardReceipt(CardTransaction={Amount=100.0000, AuthorizationCode=648203, CardExpMonth=9, "
                       "CardExpYear=2001, CardName=VISA, CardNumber=1234 7890 13 12, CardTransactionType=0, "
                       "Customer=JAN PRZYKLADOWY, ReceiptNumber=1234-01, TerminalNumber=12}, CopyCount=1, "
                       "PromptUserOnCopy=False)"));

    Run(QStringLiteral("QRCodeTest"));
    EXPECT_EQ(Call(QStringLiteral("WriteOptions")),
        QStringLiteral("WriteOptions(Options=[{Index=39, Value=3}, {Index=65, Value=0}])"));
    const QString qr = Call(QStringLiteral("NonFiscalPrintout"));
    EXPECT_TRUE(qr.contains(QStringLiteral("FlagsAndLines=[262148, Kod QR:, 256, , 4096, ")
        + QString::fromUtf8(Commands::PrintoutSamples::CertificateLink) + QStringLiteral(", 256, ]")))
        << qr.toStdString();
    EXPECT_TRUE(
        qr.contains(QStringLiteral("OpenParameters={CancelPreviousNonFiscalPrintout=True, InsertLeftMargin=False, "
                                   "RegisterWithoutPrinting=False, SkipLinesPrintingResultChecking=True, "
                                   "SkipPrintoutHeaderPrinting=False, WithoutLeftAndRightNIEFISKALNY=True}")));
    // The model holds the new value, so the write took effect there and was not merely recorded.
    EXPECT_EQ(Model().Options.value(39).toInt(), 3);
}

TEST_F(DemoCommandTest, CardReceiptWaitsLongerForTheOperatorAndPutsTheTimeoutBack)
{
    Window->FP.SetTimeout(1234);
    Run(QStringLiteral("CardReceipt"));
    EXPECT_TRUE(Call(QStringLiteral("CardReceipt")).endsWith(QStringLiteral("}, CopyCount=2, PromptUserOnCopy=True)")));
    EXPECT_EQ(Window->FP.Timeout(), 1234);
    // Also when the call raises.
    Script().Queue(QStringLiteral("CardReceipt"), TScriptedZelkDevice::Raising(QStringLiteral("boom")));
    // The exception has to leave the command, and the timeout has to be back by the time it
    // arrives here; a restore placed simply after the call would be passed over.
    EXPECT_THROW(Run(QStringLiteral("CardReceipt")), EZelkFiscalPrinter);
    EXPECT_EQ(Window->FP.Timeout(), 1234);
    // A value other than 1234 keeps a timeout left by the runs above from passing this check.
    Window->FP.SetTimeout(2345);
    Run(QStringLiteral("CardReceiptNoPrompt"));
    EXPECT_EQ(Window->FP.Timeout(), 2345);
}

TEST_F(DemoCommandTest, Printout200AsOneListTakesTheLineWidthOfTheDevice)
{
    // The lengths follow from the width less 4. The 169 printable characters split at width 64
    // into 60 + 60 + 49, at 48 into 44 + 44 + 44 + 37, and at 40 into four times 36 and a rest of
    // 25.
    struct
    {
        int Width;
        bool ReadFails;
        // Just the lengths matter, so each expected run is a string of x of the right size.
        QStringList Runs;
        // The introduction differs with the width too: 64 has an ending of its own, while 48 and
        // the fallback of 40 share one.
        const char* IntroductionEnd;
    } cases[] = {
        { 64, false, { QString(60, QLatin1Char('x')), QString(60, QLatin1Char('x')), QString(49, QLatin1Char('x')) },
            "kalnych daje drukarka fiskalna ORVANTA KESTRO ONLINE." },
        { 48, false,
            { QString(44, QLatin1Char('x')), QString(44, QLatin1Char('x')), QString(44, QLatin1Char('x')),
                QString(37, QLatin1Char('x')) },
            "fiskalnej w zakresie wydruku 200." },
        // Unread, the control's own width of 40.
        { 64, true,
            { QString(36, QLatin1Char('x')), QString(36, QLatin1Char('x')), QString(36, QLatin1Char('x')),
                QString(36, QLatin1Char('x')), QString(25, QLatin1Char('x')) },
            "fiskalnej w zakresie wydruku 200." },
    };
    for (const auto& c : cases) {
        Model() = TZelkDeviceModel();
        Width(*this, c.Width);
        // The model still says 64 in this case, so runs of 36 characters show that the width did
        // not come from it.
        if (c.ReadFails)
            RefuseNext("ReadPrinterInfo", 1)(*this);
        EXPECT_EQ(Run(QStringLiteral("NonFiscalPrintout200_AsBlock")),
            QStringList({ QStringLiteral("+ NonFiscalPrintout200") }));
        // The runs are the lines of flags 0 made of the printable characters.
        const QString call = Call(QStringLiteral("NonFiscalPrintout200"));
        QStringList runs;
        // The text is cut again at the expected width and each piece is looked up in the recorded
        // call behind flags 0. A piece that was split elsewhere is not found, which leaves the
        // list short and fails the comparison.
        for (const QString& run : Commands::PrintoutSamples::PrintableCharacterRuns(c.ReadFails ? 40 : c.Width))
            if (call.contains(QStringLiteral("0, ") + run + QStringLiteral(", ")))
                runs << QString(run.size(), QLatin1Char('x'));
        EXPECT_EQ(runs, c.Runs) << c.Width;
        EXPECT_TRUE(call.contains(QLatin1String(c.IntroductionEnd))) << c.Width;
    }
}

TEST_F(DemoCommandTest, Printout200LineByLineChoosesTheItemByTheWholeFlagsAndSkipsGraphicsNotProgrammed)
{
    // Only the logo is programmed.
    Model().PrintoutGraphics.insert(0, QStringLiteral("1A2B"));
    Width(*this, 64);
    const QStringList steps = Run(QStringLiteral("NonFiscalPrintout200_AsSeparatedLines"));
    ASSERT_GE(steps.size(), 3);
    EXPECT_EQ(steps.first(), QStringLiteral("+ OpenNonFiscalPrintout"));
    EXPECT_EQ(steps.last(), QStringLiteral("+ CloseNonFiscalPrintout"));
    EXPECT_TRUE(steps.filter(QRegularExpression(QStringLiteral("^- "))).isEmpty());
    QStringList skipped;
    for (int graphic = 1; graphic <= 10; ++graphic)
        skipped
            << QStringLiteral("+ NonFiscalPrintoutItemEx: graphic %1 not programmed in device - skipped").arg(graphic);
    // A skipped graphic is reported with a plus, so it does not clash with the check for failed
    // steps above. The comparison also fixes the order, 1 to 10.
    EXPECT_EQ(steps.filter(QStringLiteral("skipped")), skipped);
    // The list is read once, at the first graphic.
    EXPECT_EQ(Script().CallCount(QStringLiteral("ReadPrintoutGraphicList")), 1);

    // The item number depends on the complete flag value: 256 alone goes out as item 255, 16 as
    // item 254 and 1024 as item 250. With 258, which is 256 + 2, no special item fits and the line
    // goes out as item 0. The value 2048 changes the printout number to 254 instead.
    const QStringList items = Items(*this);
    EXPECT_EQ(items.filter(QRegularExpression(QStringLiteral("^200/250/"))),
        QStringList({ QStringLiteral("200/250/1024: 0") }));
    EXPECT_EQ(items.first(), QStringLiteral("200/255/256: "));
    EXPECT_TRUE(items.contains(QStringLiteral("200/254/16: ")));
    // Combined flags print as an ordinary line with both flags.
    EXPECT_TRUE(items.contains(QStringLiteral("200/0/258: ")));
    EXPECT_TRUE(items.contains(QStringLiteral("200/0/5: PRZYKŁAD WYDRUKU")));
    EXPECT_TRUE(items.contains(QStringLiteral("254/0/2048: 123456789012345678")));
    EXPECT_TRUE(items.contains(QStringLiteral("254/0/2048: DLUGI KOD KRESKOWY")));
    EXPECT_TRUE(items.contains(QString::fromUtf16(u"200/0/0: 5. Przełączanie\u02D9zestawu czcionek\u02D9w locie")));
    EXPECT_EQ(Call(QStringLiteral("CloseNonFiscalPrintout")),
        QStringLiteral("CloseNonFiscalPrintout(PrintoutID=200, SystemNumber=\"\", Lines=")
            + NonFiscalFooter.arg(QStringLiteral("NonFiscalPrintout200")) + QLatin1Char(')'));
    // One step per line sent, the open, the skips and the close.
    EXPECT_EQ(steps.size(), items.size() + 2 + 10);

    // A graphic list that cannot be read is empty: every graphic is skipped.
    Model() = TZelkDeviceModel();
    // The logo is stored again, so skipping it as well can only come from the refused list. That
    // makes 11 skips, graphics 0 to 10, instead of 10.
    Model().PrintoutGraphics.insert(0, QStringLiteral("1A2B"));
    RefuseNext("ReadPrintoutGraphicList", 1)(*this);
    const QStringList unread = Run(QStringLiteral("NonFiscalPrintout200_AsSeparatedLines"));
    EXPECT_EQ(unread.filter(QStringLiteral("skipped")).size(), 11);
    EXPECT_TRUE(Items(*this).filter(QRegularExpression(QStringLiteral("^200/250/"))).isEmpty());
}

TEST_F(DemoCommandTest, TheCapabilityPrintoutRunsOnlyOnTheOnlineDriversAndSaysSoOtherwise)
{
    // The letter case of the driver name counts: "online pl 3.0" is turned down here, while the
    // next test gets its printout with "ONLINE PL 3.0".
    const char* drivers[] = { "KESTRO E PL 1.0", "online pl 3.0", "" };
    for (const char* driver : drivers) {
        Window->FP.SetPrinterDriver(QLatin1String(driver));
        EXPECT_EQ(Run(QStringLiteral("NonFiscalPrintout")),
            QStringList(
                { QStringLiteral("+ NonFiscalPrintout skipped: driver %1 not supported").arg(QLatin1String(driver)) }))
            << driver;
        // The driver is checked before anything is sent, so the options are not written either.
        EXPECT_TRUE(Calls().isEmpty()) << driver;
    }
}

TEST_F(DemoCommandTest, TheCapabilityPrintoutProgramsOnlyTheGraphicsTheDeviceLacks)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The temporary folder takes what is written to the log folder and is deleted with its
    // contents when work goes out of scope, so it has to outlive the runs.
    Window->FP.SetLogFolderName(work.path());
    Window->FP.SetPrinterDriver(QStringLiteral("ONLINE PL 3.0"));
    // The position in this array is the slot number. The names hold non-ASCII letters and are
    // therefore read as UTF-8.
    const char* const files[] = { "00 orvanta.bmp", "01 buty1.bmp", "02 buty2.bmp", "03 buty3.bmp", "04 zdjęcie1.bmp",
        "05 zdjęcie2.bmp", "06 zdjęcie3.bmp", "07 singer1.bmp", "08 singer2.bmp", "09 singer3.bmp", "10 singer4.bmp",
        "11 prezent.bmp" };
    QStringList scaled;
    QStringList sources;
    for (int slot = 0; slot < 12; ++slot) {
        const QString file = Window->AssetPath(QStringLiteral("Grafiki/") + QString::fromUtf8(files[slot]));
        ASSERT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
        // A note is expected just for pictures wider than 576: one of 577 would give it, one of
        // 576 would not. The fitted file is kept for each slot because the checksums below must be
        // those of the picture that is sent.
        if (QImageReader(file).size().width() > 576)
            scaled << QStringLiteral("+ ProgramPrintoutGraphic %1: scaled to 576 px for this device").arg(slot);
        sources << Window->FittedBitmapFile(file, 576);
    }
    // Without a picture that needs scaling, the comparison of the notes below would have nothing
    // to find.
    ASSERT_FALSE(scaled.isEmpty());
    // Slot 1 holds the file's picture (its CRC in lower case), slot 2
    // another one, slot 3 nothing.
    const auto crc = [&sources](int slot) { return *TZelkDeviceModel::BitmapFileCRC(sources.at(slot)); };
    // The lower case shows that checksums are compared without regard to case; a strict comparison
    // would delete and write slot 1 again.
    Model().PrintoutGraphics.insert(1, crc(1).toLower());
    Model().PrintoutGraphics.insert(2, QStringLiteral("BEEF"));
    Model().PrintoutGraphics.insert(3, QStringLiteral("0000"));

    const QStringList steps = Run(QStringLiteral("NonFiscalPrintout"));
    EXPECT_EQ(steps.first(), QStringLiteral("+ FP.WriteOptions(...)"));
    EXPECT_EQ(steps.last(), QStringLiteral("+ NonFiscalPrintout"));
    // Between the options and the printout just the scaling notes are reported; deleting and
    // writing bitmaps leave no steps and have to be looked up in the journal.
    EXPECT_EQ(steps.mid(1, steps.size() - 2), scaled);
    EXPECT_EQ(Call(QStringLiteral("WriteOptions")),
        QStringLiteral("WriteOptions(Options=[{Index=64, Value=1}, {Index=65, Value=0}, {Index=39, Value=3}, "
                       "{Index=65, Value=0}])"));
    // Slot 1 untouched, slot 2 deleted and written, slot 3 written without
    // a delete, the empty slots written.
    EXPECT_EQ(Script().CallCount(QStringLiteral("DeleteBitmap")), 1);
    EXPECT_EQ(Call(QStringLiteral("DeleteBitmap")), QStringLiteral("DeleteBitmap(BitmapType=1, BitmapId=2)"));
    // Twelve slots less slot 1 leave 11 writes.
    EXPECT_EQ(Script().CallCount(QStringLiteral("WriteBitmap")), 11);
    // Slot 1 still holds its lower-case checksum, hence toUpper().
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_EQ(Model().PrintoutGraphics.value(slot).toUpper(), crc(slot)) << slot;
    // The comma after BitmapId=1 matters: without it the prefix would also match slots 10 and 11,
    // which are written.
    for (const TScriptedZelkDevice::TJournalEntry& entry : Script().Journal())
        EXPECT_FALSE(entry.Call.startsWith(QStringLiteral("WriteBitmap(BitmapType=1, BitmapId=1,")))
            << entry.Call.toStdString();

    // A second run finds every slot as it should be.
    Run(QStringLiteral("NonFiscalPrintout"));
    EXPECT_EQ(Script().CallCount(QStringLiteral("WriteBitmap")), 0);
    EXPECT_EQ(Script().CallCount(QStringLiteral("DeleteBitmap")), 0);
}

TEST_F(DemoCommandTest, TheCapabilityPrintoutNotesGraphicsItCannotProgramAndDrawsPicturesByTheDevice)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    Window->FP.SetLogFolderName(work.path());
    Window->FP.SetPrinterDriver(QStringLiteral("KESTRO ONLINE PL 2.0"));
    // Too large for the graphic memory: a note, nothing written.
    for (int slot = 0; slot < 12; ++slot)
        Script().Queue(QStringLiteral("CalculateBitmapCRC"), TScriptedZelkDevice::Refusal(1, QStringLiteral("Odmowa")));
    QStringList steps = Run(QStringLiteral("NonFiscalPrintout"));
    // One refusal was queued per slot, so a single failed checksum is enough to skip a slot, and
    // the command goes on to the next one.
    EXPECT_EQ(steps.filter(QStringLiteral(": bitmap too large for this device - skipped")).size(), 12);
    EXPECT_EQ(Script().CallCount(QStringLiteral("WriteBitmap")), 0);
    // Counts how often one row of the first picture appears directly behind the given flags. The
    // row's text is the same for any device, so the flags in front of it tell which way of drawing
    // was chosen.
    const auto pictureRows = [this](const QString& flags) {
        return Call(QStringLiteral("NonFiscalPrintout"))
            .count(flags + QStringLiteral(", ") + QString::fromUtf8(Commands::PrintoutSamples::FirstPicture[5])
                + QStringLiteral(","));
    };
    // Neither FERNO nor ROKTA: the pictures in the small font.
    EXPECT_EQ(pictureRows(QString::number(nfpiSmall)), 1);

    // A ROKTA, in any case, uses its picture matrix.
    Model() = TZelkDeviceModel();
    Model().DeviceName = QStringLiteral("Rokta Online");
    Run(QStringLiteral("NonFiscalPrintout"));
    // The two flags are sent as one number, so the expected text is their combined value in
    // decimal.
    EXPECT_EQ(pictureRows(QString::number(nfpiASCIIArt | nfpiSmall)), 1);

    // A device whose version cannot be read: no graphic is touched and no
    // note given; the pictures in the small font.
    Model() = TZelkDeviceModel();
    // The family's check, the graphic width and one read per slot.
    for (int read = 0; read < 14; ++read)
        RefuseNext("ReadVersion", 1)(*this);
    steps = Run(QStringLiteral("NonFiscalPrintout"));
    // The refusals cover 1 + 1 + 12 = 14 version reads. With fewer, the last slots would get a
    // version and be handled, which would add steps or bitmap calls to this run.
    EXPECT_EQ(steps, QStringList({ QStringLiteral("+ FP.WriteOptions(...)"), QStringLiteral("+ NonFiscalPrintout") }));
    EXPECT_EQ(pictureRows(QString::number(nfpiSmall)), 1);
    EXPECT_EQ(Script().CallCount(QStringLiteral("CalculateBitmapCRC")), 0);
}
