/*
 * Works out which kind of fiscal document an extension, bit value or content name stands for, and
 * finds a document's files in a folder. A TPMInfo holds one item per DocumentRows entry; the
 * pointer lookups scan that list, and the other queries turn a hit into a value and a miss into 0,
 * Unknown or an empty string. File queries cut the extension with ExtractFileExt first and then
 * use the same lookups. One shared TPMInfo sits behind Instance(): CreatePMInfo must run before
 * PMInfo gives a usable pointer, and FreePMInfo ends that pointer's life.
 */
#include "ProtectedMemory.Info.h"

#include <QDir>
#include <QFileInfo>

#include <map>
#include <memory>

namespace ProtectedMemory::Info {

namespace {

// Entries a Windows file search lists besides plain files.
constexpr QDir::Filters FileFilters = QDir::Files | QDir::Hidden | QDir::System;

std::unique_ptr<TPMInfo>& Instance()
{
    static std::unique_ptr<TPMInfo> instance;
    return instance;
}

bool IsDocumentKind(TPMDocumentType type)
{
    // Relies on the order of the enum: Unknown lies before the range and Event after it, so both
    // are refused. An enumerator added between the two ends would count as a document.
    return type >= TPMDocumentType::FiscalReport && type <= TPMDocumentType::NonFiscalPrintout;
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString FormatDocumentNumber(qint64 number)
{
    // The minus sign takes one of the eight places: -5 gives "-0000005" and 42 gives "00000042".
    // Padding does not cut, so 123456789 keeps its nine digits.
    return number < 0 ? QLatin1Char('-') + QString::number(-number).rightJustified(7, QLatin1Char('0'))
                      : QString::number(number).rightJustified(8, QLatin1Char('0'));
}

QString ExtractFileExt(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    // A point before the last slash belongs to a folder, so "a.b/c" has no extension. Only the
    // last point counts: "x.PR.JWS" gives ".JWS", not ".PR".
    return dot < 0 || dot < slash ? QString() : fileName.mid(dot);
}

TPMDocumentInfo::TPMDocumentInfo(
    int index, TPMDocumentType type, const QString& contentName, const QString& fileExt, const QString& name)
    : FIndex(index)
    , FType(type)
    , FContentName(contentName)
    , FFileExt(fileExt)
    , FName(name)
{
    Q_ASSERT_X(index <= 9, "ProtectedMemory.Info", "a kind's index is at most 9");
}

int TPMDocumentInfo::GetIntType() const
{
    // One bit per kind, so kinds combine with |: index 1 gives 1, index 4 gives 8, index 8 gives
    // 128. Index 0 is split off because a shift by -1 is undefined.
    return FIndex == 0 ? 0 : 1 << (FIndex - 1);
}

TPMInfo::TPMInfo()
{
    FItems.reserve(DocumentRows.size());
    // FItems is not resized after this loop, which keeps the item pointers that the lookups hand
    // out valid as long as the catalogue lives.
    for (const TPMDocumentRow& row : DocumentRows)
        FItems.emplace_back(row.Index, row.Type, QString::fromLatin1(row.ContentName), QString::fromLatin1(row.FileExt),
            QString::fromLatin1(row.Name));
}

void TPMInfo::UpdateNames()
{
    // Rows are matched by type, not by position, and names change in place, so item pointers
    // already handed out stay valid.
    for (TPMDocumentInfo& item : FItems)
        for (const TPMDocumentRow& row : DocumentRows)
            if (row.Type == item.Type())
                item.SetName(QString::fromLatin1(row.Name));
}

const TPMDocumentInfo* TPMInfo::GetByFileExt(const QString& ext) const
{
    for (const TPMDocumentInfo& item : FItems)
        if (item.FileExt() == ext)
            return &item;
    return nullptr;
}

const TPMDocumentInfo* TPMInfo::GetByContentName(const QString& name) const
{
    for (const TPMDocumentInfo& item : FItems)
        if (item.ContentName() == name)
            return &item;
    return nullptr;
}

const TPMDocumentInfo* TPMInfo::GetByIntType(int mask) const
{
    // The whole value must match: a combined mask such as 6 finds nothing, while 0 finds the
    // Unknown item, whose own value is 0.
    for (const TPMDocumentInfo& item : FItems)
        if (item.GetIntType() == mask)
            return &item;
    return nullptr;
}

const TPMDocumentInfo* TPMInfo::GetByType(TPMDocumentType type) const
{
    for (const TPMDocumentInfo& item : FItems)
        if (item.Type() == type)
            return &item;
    return nullptr;
}

int TPMInfo::GetIntTypeByFileExt(const QString& ext) const
{
    const TPMDocumentInfo* item = GetByFileExt(ext);
    // A result of 0 can mean no match or the ".JPK" row, whose value is 0 too.
    return item ? item->GetIntType() : 0;
}

int TPMInfo::GetIntTypeByContentName(const QString& name) const
{
    const TPMDocumentInfo* item = GetByContentName(name);
    return item ? item->GetIntType() : 0;
}

QString TPMInfo::GetNameByFileExt(const QString& ext) const
{
    const TPMDocumentInfo* item = GetByFileExt(ext);
    return item ? item->GetName() : QString();
}

QString TPMInfo::GetNameByIntType(int mask) const
{
    const TPMDocumentInfo* item = GetByIntType(mask);
    return item ? item->GetName() : QString();
}

QString TPMInfo::GetFileExtByIntType(int mask) const
{
    const TPMDocumentInfo* item = GetByIntType(mask);
    return item ? item->FileExt() : QString();
}

QString TPMInfo::GetFileExtByType(TPMDocumentType type) const
{
    const TPMDocumentInfo* item = GetByType(type);
    return item ? item->FileExt() : QString();
}

QString TPMInfo::GetContentNameByType(TPMDocumentType type) const
{
    const TPMDocumentInfo* item = GetByType(type);
    return item ? item->ContentName() : QString();
}

TPMDocumentType TPMInfo::IntTypeToType(int intType) const
{
    const TPMDocumentInfo* item = GetByIntType(intType);
    return item ? item->Type() : TPMDocumentType::Unknown;
}

int TPMInfo::TypeToIntType(TPMDocumentType type) const
{
    const TPMDocumentInfo* item = GetByType(type);
    return item ? item->GetIntType() : 0;
}

int TPMInfo::GetIntMaskForAll() const
{
    int mask = 0;
    // Indexes 1 to 8 give the bits 1 to 128, together 255.
    for (const TPMDocumentInfo& item : FItems)
        if (item.Index() >= 1 && item.Index() <= 8)
            mask |= item.GetIntType();
    return mask;
}

int TPMInfo::GetIntMaskForSale() const
{
    // 2 | 4 | 8 | 16, that is 30.
    return TypeToIntType(TPMDocumentType::Receipt) | TypeToIntType(TPMDocumentType::CancelledReceipt)
        | TypeToIntType(TPMDocumentType::Invoice) | TypeToIntType(TPMDocumentType::CancelledInvoice);
}

TPMDocumentTypes TPMInfo::IntMaskToTypes(int mask) const
{
    TPMDocumentTypes types;
    // Mask 6 gives Receipt (2), CancelledReceipt (4) and Unknown, because 0 & mask equals 0 for
    // whatever mask comes in.
    for (const TPMDocumentInfo& item : FItems)
        if ((item.GetIntType() & mask) == item.GetIntType())
            types.insert(item.Type());
    return types;
}

TPMDocumentType TPMInfo::GetTypeByFileName(const QString& fileName) const
{
    const TPMDocumentInfo* item = GetByFileExt(ExtractFileExt(fileName));
    return item ? item->Type() : TPMDocumentType::Unknown;
}

bool TPMInfo::IsProtectedMemoryFile(const QString& fileName) const
{
    // Upper case first, because GetByFileExt compares exactly and the table is in capitals. A
    // ".jpk" file passes here although its kind is Unknown.
    const QString ext = ExtractFileExt(fileName).toUpper();
    return GetByFileExt(ext) || ext == QLatin1String(ReceiptJWSExt) || ext == QLatin1String(PrintoutExt)
        || ext == QLatin1String(MetaDataExt);
}

bool TPMInfo::IsProtectedMemoryDirectory(const QString& folder) const
{
    // Subfolders are not listed, so they neither help nor spoil the result. A folder that cannot
    // be read lists nothing and fails like an empty one.
    const QStringList files = QDir(folder).entryList(FileFilters);
    if (files.isEmpty())
        return false;
    for (const QString& file : files)
        if (!IsProtectedMemoryFile(file))
            return false;
    return true;
}

bool TPMInfo::IsProtectedMemoryCard(const QString& folder) const
{
    const QDir dir(folder);
    const QStringList files = dir.entryList(FileFilters);
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    return files.contains(QStringLiteral("PAR.TXT"), Qt::CaseInsensitive)
        && folders.contains(QStringLiteral("DATA"), Qt::CaseInsensitive);
}

void TPMInfo::ParsePMDocFileName(
    const QString& fileName, qint64& number, TPMDocumentType& documentType, TDateTime& dateTime) const
{
    // The positions below count from the start of the bare name, so the folder has to go first. In
    // "00000042_2024-03-05_14-30-15-250.PR" the number fills 0-7, the date 9-18 and the time
    // 20-31.
    const QString name = QFileInfo(fileName).fileName();
    bool valid = false;
    number = name.left(8).toLongLong(&valid);
    if (!valid)
        number = 0;
    TDateTime date = 0;
    if (!TConverter::TryStrToDate(name.mid(9, 10), date))
        date = 0;
    TDateTime time = 0;
    if (!TConverter::TryStrToTime(name.mid(20, 12), time))
        time = 0;
    // Each half falls back to 0 on its own, so a bad time still leaves the date in the sum.
    dateTime = date + time;
    const TPMDocumentInfo* item = GetByFileExt(ExtractFileExt(name).toUpper());
    documentType = item ? item->Type() : TPMDocumentType::Unknown;
}

QString TPMInfo::GetReceiptJWSFileName(const QString& fileName)
{
    return fileName + QLatin1String(ReceiptJWSExt);
}

QString TPMInfo::GetPrintoutFileName(const QString& fileName)
{
    return fileName + QLatin1String(PrintoutExt);
}

QString TPMInfo::GetMetaDataFileName(const QString& fileName)
{
    return fileName + QLatin1String(MetaDataExt);
}

bool TPMInfo::IsJPKFileName(const QString& fileName)
{
    const QString ext = ExtractFileExt(fileName);
    // Case matters here: "x.PR.JWS" is refused, but "x.PR.jws" and a name without an extension
    // pass.
    return ext != QLatin1String(PrintoutExt) && ext != QLatin1String(MetaDataExt)
        && ext != QLatin1String(ReceiptJWSExt);
}

QString TPMInfo::FindDocFileByNumber(const QString& folder, qint64 number) const
{
    const QDir dir(folder);
    const QStringList matches
        = dir.entryList({ FormatDocumentNumber(number) + QLatin1Char('*') }, FileFilters, QDir::Name);
    // Only the first match is judged. A document sorts before its own companions because its full
    // name is the start of theirs; if the first match is an event or a companion, later matches
    // are not tried.
    if (matches.isEmpty() || !IsDocumentKind(GetTypeByFileName(matches.first())))
        return {};
    return dir.filePath(matches.first());
}

QString TPMInfo::GetPrevDocFileName(const QString& fileName) const
{
    qint64 current = 0;
    TPMDocumentType type = TPMDocumentType::Unknown;
    TDateTime dateTime = 0;
    ParsePMDocFileName(fileName, current, type, dateTime);
    const QDir dir = QFileInfo(fileName).dir();
    // One try at least: document 1 looks for number 0 only.
    if (current <= 1)
        return FindDocFileByNumber(dir.path(), current - 1);
    // For each number below the current one, the first name by name order
    // that starts with its text: eight digits with any leading zeros, or a
    // longer run of digits without one.
    std::map<qint64, QString> firstByNumber;
    for (const QString& name : dir.entryList(FileFilters, QDir::Name)) {
        qsizetype digits = 0;
        // Stops at 19 digits, the most a qint64 can have; a 19-digit text that still overflows
        // converts to 0 and is dropped by the test for number >= 1.
        while (digits < name.size() && digits < 19 && IsDigit(name.at(digits)))
            ++digits;
        for (qsizetype length = 8; length <= digits; ++length) {
            // FormatDocumentNumber pads to eight places only, so a longer text with a leading zero
            // is not a number it can produce: "000000421" counts for 42 but not for 421.
            if (length > 8 && name.at(0) == QLatin1Char('0'))
                break;
            const qint64 number = name.left(length).toLongLong();
            if (number >= 1 && number < current)
                firstByNumber.emplace(number, name);
        }
    }
    // Highest number first. A number whose first file is not a document is passed over: if 41
    // holds an event, 40 is tried next.
    for (auto it = firstByNumber.rbegin(); it != firstByNumber.rend(); ++it)
        if (IsDocumentKind(GetTypeByFileName(it->second)))
            return dir.filePath(it->second);
    return {};
}

TPMInfo* PMInfo()
{
    return Instance().get();
}

void CreatePMInfo()
{
    // A repeated call keeps the existing catalogue, so pointers from PMInfo stay valid.
    if (!Instance())
        Instance() = std::make_unique<TPMInfo>();
}

void FreePMInfo()
{
    Instance().reset();
}

} // namespace ProtectedMemory::Info
