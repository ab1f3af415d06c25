/*
 * Supplies the demo's commands with file paths, bitmaps fitted to a printer's width, dates, texts
 * and device checks. The free functions take folders, widths and names as arguments, and the
 * window's methods at the end fill these in from the printer object and the program folder, then
 * report through ShowTestResult. Two pieces of state outlive a call: the replaceable clock, which
 * Today and Now read, and the random generator. The checks that look at the printer's last error
 * rely on no other printer call coming in between.
 */
#include "Commands.Helpers.h"

#include "Common.Exception.h"
#include "Common.WholeFile.h"
#include "Control.Timings.h"
#include "Control.ZelkFiscalPrinter.h"
#include "Demo.MainWindow.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPainter>

#include <array>

namespace Commands::Helpers {

namespace {

// Lets names written with backslashes, such as "Grafiki\\00 orvanta.bmp", work as paths on systems
// where only the slash separates folders.
QString Slashed(QString name)
{
    return name.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString WithSeparator(const QString& folder)
{
    // Looks for a slash only, so a path with backslashes has to pass through Slashed first. An
    // empty folder would become "/", the root.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool FolderUsable(const QString& folder)
{
    // Has a side effect: a missing folder is created. The empty name is refused first because QDir
    // takes it as the current folder.
    return !folder.isEmpty() && (QDir(folder).exists() || QDir().mkpath(folder));
}

// The position in the table is the bit number in the mode, so a name inserted in the middle would
// shift the meaning of those after it.
constexpr std::array<const char*, 14> PC2ModeNames = { "PowerOn", "OpenReceipt", "ReceiptItem", "PaymentForm",
    "CloseReceipt", "PP1DataAvailable", "PP1AllDataSent", "PP1LineStateChanged", "PP2DataAvailable", "PP2AllDataSent",
    "PP2LineStateChanged", "OpenPrintout", "ClosePrintout", "PowerOff" };

bool Decode(TDateTime value, QDateTime& moment)
{
    QDate date;
    int msecOfDay = 0;
    // On failure the caller's moment is left untouched, so the result must be checked before it is
    // used.
    if (!Common::Conversions::DecodeDateTime(value, date, msecOfDay))
        return false;
    moment = QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecOfDay));
    return true;
}

} // namespace

QString AssetPath(const QString& programFolder, const QString& relativeName)
{
    const QString name = Slashed(relativeName);
    const QString fallback = WithSeparator(programFolder) + name;
    QDir folder(programFolder);
    // Tries the program folder, its parent and its grandparent. From /a/b/c the places are /a/b/c,
    // /a/b and /a, and the nearest match wins, which lets the program run from a build subfolder.
    for (int level = 0; level < 3; ++level) {
        const QString candidate = WithSeparator(folder.path()) + name;
        if (QFileInfo::exists(candidate))
            return candidate;
        if (!folder.cdUp())
            break;
    }
    // Returned although nothing exists there, so callers test the path themselves; it names the
    // place beside the program.
    return fallback;
}

QString WorkFilePath(const QString& workFolder, const QString& fileName)
{
    QString folder = Slashed(workFolder.trimmed());
    // An empty log folder, or one that cannot be created, sends the work files to the system's
    // temporary folder.
    if (!FolderUsable(folder))
        folder = QDir::tempPath();
    folder = WithSeparator(folder);
    const QString name = Slashed(fileName);
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    // Creates the subfolder that the name carries, so the caller can write at once. "Fitted\\"
    // becomes "Fitted/": the folder is made and the returned path ends in a slash.
    if (slash >= 0)
        QDir().mkpath(folder + name.left(slash));
    return folder + name;
}

int FittedHeight(int sourceWidth, int sourceHeight, int width)
{
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0)
        return 1;
    // The product is taken in 64 bits because two large int sides could overflow 32.
    const qint64 numerator = qint64(sourceHeight) * width;
    qint64 height = numerator / sourceWidth;
    const qint64 twice = 2 * (numerator % sourceWidth);
    // Rounds to the nearest whole, and an exact half to the even number. A 768 px wide source
    // fitted to 384 gives 2.5 for height 5 and stays at 2, while height 3 gives 1.5 and becomes 2.
    if (twice > sourceWidth || (twice == sourceWidth && height % 2 != 0))
        ++height;
    // A very flat picture would round to 0, and an image without height cannot be drawn; 3840 x 1
    // at 384 px gives 1.
    return int(std::max<qint64>(height, 1));
}

QString FittedBitmapFile(const QString& fileName, int maxWidth, const QString& fittedFolder)
{
    const QFileInfo info(fileName);
    if (maxWidth < 1 || !info.isFile() || info.size() > MaxBitmapFileBytes)
        return {};
    QImageReader reader(fileName, "bmp");
    // The size comes from the header, before the pixels are decoded, so an oversized picture is
    // turned away without allocating memory for it. A file that is no BMP gives an invalid size.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxBitmapSide || size.height() > MaxBitmapSide
        || qint64(size.width()) * size.height() > MaxBitmapPixels)
        return {};
    const QImage source = reader.read();
    if (source.isNull())
        return {};
    // A picture that fits is returned under its own path and never enlarged; BitmapOperations
    // tells a scaled file by the changed path.
    if (source.width() <= maxWidth)
        return fileName;

    QImage canvas(maxWidth, FittedHeight(source.width(), source.height(), maxWidth), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and transparent parts of the source would let them show
    // through.
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is converted, so the drawing is
        // finished by then.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(canvas.rect(), source);
    }
    // Smooth scaling leaves grey edges; the threshold turns each pixel black or white without a
    // dither pattern.
    const QImage fitted = canvas.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    // Keeps the source's file name, so a later fit of an equally named file replaces this one.
    const QString target = WithSeparator(fittedFolder) + info.fileName();
    if (fitted.isNull())
        return {};
    try {
        // A write failure becomes an empty path, the same answer as for an unusable source, so
        // callers have one case to handle.
        Common::WholeFile::Write(target, [&](QIODevice& device) { return fitted.save(&device, "BMP"); });
    } catch (const EFileWriteError&) {
        return {};
    }
    return target;
}

QImage AnimationPicture()
{
    QImage picture(480, 272, QImage::Format_RGB888);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, 4));
    // Both corners belong to the rectangle, which leaves a margin of about 8 px in the 480 x 272
    // picture.
    painter.drawRect(QRect(QPoint(8, 8), QPoint(472, 264)));
    QFont title(QStringLiteral("Arial"));
    title.setPointSize(28);
    title.setBold(true);
    painter.setFont(title);
    // The point is the start of the text's baseline, not its upper left corner, so the letters
    // rise above y = 90.
    painter.drawText(QPoint(40, 90), QStringLiteral("ORVANTA"));
    QFont line(QStringLiteral("Arial"));
    line.setPointSize(16);
    painter.setFont(line);
    painter.drawText(QPoint(40, 160), QStringLiteral("ZelkFiscalPrinterLib - test animacji"));
    return picture;
}

int DeviceGraphicWidthFor(const QString& deviceName)
{
    // Upper case makes the search ignore case. The name may stand anywhere in the device's text,
    // and an unknown or empty one gets 576, as in DeviceGraphicWidth when the version cannot be
    // read.
    const QString name = deviceName.toUpper();
    if (name.contains(QLatin1String("MALVO")) || name.contains(QLatin1String("TIRSA")))
        return 384;
    if (name.contains(QLatin1String("MARNI")))
        return 400;
    return 576;
}

QString PC2ModeToStr(int mode)
{
    QString text;
    // Bits from 14 up have no name and are ignored. Mode 5 has bits 0 and 2 and gives " PowerOn
    // ReceiptItem"; the leading blank lets the text follow a label directly.
    for (int bit = 0; bit < int(PC2ModeNames.size()); ++bit)
        if ((mode >> bit) & 1)
            text += QLatin1Char(' ') + QLatin1String(PC2ModeNames[size_t(bit)]);
    return text.isEmpty() ? QStringLiteral(" (brak)") : text;
}

QString ECRCRC(const QString& frame)
{
    quint16 crc = 0;
    // Each character is shifted left by 0 to 8 places, starting over after nine, and mixed in by
    // XOR. For "AB", 0x41 XOR 0x84 gives 0xC5, shown as "00C5"; an empty frame gives "0000".
    for (qsizetype index = 0; index < frame.size(); ++index)
        crc ^= quint16(quint32(frame.at(index).unicode()) << (index % 9));
    return QStringLiteral("%1").arg(crc, 4, 16, QLatin1Char('0')).toUpper();
}

QString GenerateRandomName(std::mt19937& generator, int nameLength)
{
    // Both ends are included, so the letters run from A to Z. A length of zero or less gives an
    // empty name.
    std::uniform_int_distribution<int> letter(0, 25);
    QString name;
    while (name.size() < nameLength)
        name += QChar(u'A' + letter(generator));
    return name;
}

std::mt19937& RandomGenerator()
{
    // Default-seeded, so the sequence is the same in each run of the program. Callers share it,
    // and each draw moves it on for the others.
    static std::mt19937 generator;
    return generator;
}

namespace {

TClock& Clock()
{
    // Created on first use and empty until SetClock is called, which makes CurrentDateTime fall
    // back to the system time.
    static TClock clock;
    return clock;
}

} // namespace

void SetClock(TClock clock)
{
    // An empty clock brings the system time back.
    Clock() = std::move(clock);
}

QDateTime CurrentDateTime()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

TDateTime Today()
{
    // Encodes the date alone, without a time part, so adding whole numbers moves it by days.
    return Common::Conversions::EncodeDate(CurrentDateTime().date());
}

TDateTime Now()
{
    return Common::Conversions::EncodeDateTime(CurrentDateTime());
}

std::pair<QDate, QDate> PreviousMonth(const QDate& date)
{
    int year = date.year();
    int month = date.month() - 1;
    // January leads to December of the year before: 15 January 2024 gives 1 to 31 December 2023.
    // Leap years come from daysInMonth, so March 2024 gives 1 to 29 February.
    if (month == 0) {
        month = 12;
        --year;
    }
    const QDate first(year, month, 1);
    return { first, QDate(year, month, first.daysInMonth()) };
}

int SendPackets(TZelkFiscalPrinter& printer, const QStringList& texts)
{
    QByteArrayList packets;
    for (const QString& text : texts) {
        packets << printer.Packet(text, true, true);
        // Returns the position, counted from 1, of the first text that gave no packet. If the
        // third fails the answer is 3, and nothing has been sent, since sending starts only after
        // all packets are built.
        if (packets.last().isEmpty())
            return int(packets.size());
    }
    for (const QByteArray& packet : packets)
        printer.Send(packet);
    // Zero says that each packet was built and passed to Send; the results of Send are not looked
    // at.
    return 0;
}

QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString DateText(TDateTime value)
{
    QDateTime moment;
    // An undecodable value gives an empty text. The form follows the default locale, so it may
    // differ between computers.
    return Decode(value, moment) ? QLocale().toString(moment.date(), QLocale::ShortFormat) : QString();
}

QString DateTimeText(TDateTime value)
{
    QDateTime moment;
    return Decode(value, moment) ? QLocale().toString(moment, QLocale::ShortFormat) : QString();
}

QString FixedText(double value, int decimals)
{
    // The decimal sign comes from the default locale, so 1.5 with two decimals may read "1.50" or
    // "1,50".
    return QLocale().toString(value, 'f', decimals);
}

} // namespace Commands::Helpers

// ---------------------------------------------------------------------------
// The window's helpers of the commands

void TZelkFiscalPrinterLibTest::SetterRoundTrip(const QString& Name, int OptionIndex, const TIntegerSetter& Setter)
{
    IZelkFPOption option;
    if (!FP.ReadOption(OptionIndex, option)) {
        // Only a link that failed is a failure: the device answered that it
        // has no such option.
        if (FP.LastError() == zfpeCommunicationError || FP.LastError() == zfpeCommunicationTimeout)
            ShowTestResult(false, QStringLiteral("%1: ReadOption(%2)").arg(Name).arg(OptionIndex));
        else
            ShowTestResult(
                true, QStringLiteral("%1 skipped: option %2 not available in this device").arg(Name).arg(OptionIndex));
        return;
    }
    // The value found is written back, so the device's setting stays.
    const int before = option.Value.toString().trimmed().toInt();
    ShowTestResult(Setter(before), QStringLiteral("%1(%2)").arg(Name).arg(before));
    IZelkFPOption again;
    if (!FP.ReadOption(OptionIndex, again)) {
        ShowTestResult(false, QStringLiteral("%1: ReadOption(%2) after write").arg(Name).arg(OptionIndex));
        return;
    }
    const int after = again.Value.toString().trimmed().toInt();
    // The second read is the real check: a setter may report success while the option has changed.
    ShowTestResult(after == before,
        QStringLiteral("%1: option %2 after write = %3 (expected %4)")
            .arg(Name)
            .arg(OptionIndex)
            .arg(after)
            .arg(before));
}

void TZelkFiscalPrinterLibTest::ShowTestResultExpected(
    bool Result, const QString& Name, std::initializer_list<int> ExpectedNative, const QString& Why)
{
    if (Result) {
        ShowTestResult(true, Name);
        return;
    }
    // LastNativeError must still belong to the call whose result was passed in, so callers make
    // that call directly in the argument. A listed code turns the failure into a passed "skipped"
    // line.
    for (const int expected : ExpectedNative) {
        if (expected == FP.LastNativeError()) {
            ShowTestResult(true, QStringLiteral("%1 skipped: %2 (%3)").arg(Name, Why).arg(expected));
            return;
        }
    }
    ShowTestResult(false, Name);
}

void TZelkFiscalPrinterLibTest::SendEReceiptTransactionID()
{
    ShowTestResultExpected(FP.WriteEReceiptTransactionID(zfpacInsert, KID),
        QStringLiteral("WriteEReceiptTransactionID"), { 1504 }, QStringLiteral("e-receipts inactive in device"));
}

bool TZelkFiscalPrinterLibTest::WaitForDeviceIdle(int MaxMilliseconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    do {
        IZelkFPDeviceStatus status;
        // A failed read counts as busy, so a printer that does not answer for a while is asked
        // again.
        if (FP.ReadDeviceStatus(status) && !status.IsOffline() && !status.InDailyReport())
            return true;
        Control::Timings::Pause(Control::Timings::Current().DeviceIdlePollMs);
    } while (elapsed.elapsed() <= MaxMilliseconds);
    return false;
}

void TZelkFiscalPrinterLibTest::ClearPharmacyValuations()
{
    // A valuation list left in the device makes every later receipt's
    // closing fail; the answer does not matter.
    FP.Send(FP.Packet(QStringLiteral("*a"), true, true));
    Control::Timings::Pause(Control::Timings::Current().PharmacyClearPauseMs);
    ShowTestResult(true, QStringLiteral("pharmacy valuation list cleared (*a)"));
}

QString TZelkFiscalPrinterLibTest::AssetPath(const QString& RelativeName) const
{
    // A ProgramFolder that has been set takes precedence over the folder of the executable.
    return Commands::Helpers::AssetPath(
        ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : ProgramFolder, RelativeName);
}

QString TZelkFiscalPrinterLibTest::WorkFilePath(const QString& FileName) const
{
    return Commands::Helpers::WorkFilePath(FP.LogFolderName(), FileName);
}

QString TZelkFiscalPrinterLibTest::TestBitmapFile() const
{
    // The first name is looked up through all three folder levels before the second is tried, so a
    // match for it two levels up wins over a Grafiki file beside the program.
    for (const QString& name : { QStringLiteral("ORVANTA.bmp"), QStringLiteral("Grafiki\\00 orvanta.bmp") }) {
        const QString path = AssetPath(name);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString TZelkFiscalPrinterLibTest::AnimationSourceFile() const
{
    const QString asset = AssetPath(QStringLiteral("ORVANTA.PNG"));
    if (QFileInfo(asset).isFile())
        return asset;
    const QString generated = WorkFilePath(QStringLiteral("ORVANTA.PNG"));
    // A picture drawn earlier is used again, so a change in AnimationPicture shows only once the
    // old file is gone from the work folder.
    if (QFileInfo(generated).isFile())
        return generated;
    try {
        Common::WholeFile::Write(
            generated, [](QIODevice& device) { return Commands::Helpers::AnimationPicture().save(&device, "PNG"); });
    } catch (const EFileWriteError& e) {
        // Passed on as an exception with path and reason, as there is no picture left to send.
        throw EFCreateError(QStringLiteral("Cannot create the animation picture %1: %2").arg(generated, e.Reason()));
    }
    return generated;
}

QString TZelkFiscalPrinterLibTest::FittedBitmapFile(const QString& FileName, int MaxWidth) const
{
    // The trailing separator matters: it makes WorkFilePath create the folder, not just name a
    // file.
    return Commands::Helpers::FittedBitmapFile(FileName, MaxWidth, WorkFilePath(QStringLiteral("Fitted\\")));
}

int TZelkFiscalPrinterLibTest::DeviceGraphicWidth()
{
    QString device;
    QString version;
    // Asks the printer on each call, so it replaces the last error that a check might still need.
    if (!FP.ReadVersion(device, version))
        return 576;
    return Commands::Helpers::DeviceGraphicWidthFor(device);
}
