#pragma once

#include "Common.Conversions.h"

#include <QString>

#include <array>
#include <set>
#include <vector>

// The kinds of document a printer keeps in its protected memory and the
// names of their files: "NNNNNNNN_YYYY-MM-DD_HH-NN-SS-ZZZ" and the kind's
// extension, with companion files that append ".JWS", ".PRINTOUT" or
// ".METADATA" to the document's full name.
namespace ProtectedMemory::Info {

enum class TPMDocumentType
{
    Unknown,
    FiscalReport,
    Receipt,
    CancelledReceipt,
    Invoice,
    CancelledInvoice,
    DailyReport,
    NonFiscalPrintout,
    Event
};

using TPMDocumentTypes = std::set<TPMDocumentType>;

struct TPMDocumentRow
{
    int Index;
    TPMDocumentType Type;
    const char* ContentName;
    const char* FileExt;
    const char* Name;
};

inline constexpr std::array<TPMDocumentRow, 9> DocumentRows = { {
    { 0, TPMDocumentType::Unknown, "nieWiadomo", ".JPK", "Nieznany typ dokumentu" },
    { 1, TPMDocumentType::FiscalReport, "rapFisk", ".RF", "Raport fiskalny" },
    { 2, TPMDocumentType::Receipt, "paragon", ".PR", "Paragon" },
    { 3, TPMDocumentType::CancelledReceipt, "paragAnul", ".PA", "Paragon anulowany" },
    { 4, TPMDocumentType::Invoice, "faktura", ".FK", "Faktura" },
    { 5, TPMDocumentType::CancelledInvoice, "faAnul", ".FA", "Faktura anulowana" },
    { 6, TPMDocumentType::DailyReport, "rapDob", ".RD", "Raport dobowy" },
    { 7, TPMDocumentType::NonFiscalPrintout, "wydrNiefisk", ".WN", "Wydruk niefiskalny" },
    { 8, TPMDocumentType::Event, "zdarzenie", ".ZE", "Zdarzenie" },
} };

// Extensions that a document's companion files append to its name.
inline constexpr const char* ReceiptJWSExt = ".JWS";
inline constexpr const char* PrintoutExt = ".PRINTOUT";
inline constexpr const char* MetaDataExt = ".METADATA";

// The text of a number in a document file name: at least 8 digits.
QString FormatDocumentNumber(qint64 number);

// The extension of a file name from its last point, point included; empty
// when the name part has no point.
QString ExtractFileExt(const QString& fileName);

// One kind of document.
class TPMDocumentInfo
{
public:
    TPMDocumentInfo(
        int index, TPMDocumentType type, const QString& contentName, const QString& fileExt, const QString& name);

    int Index() const { return FIndex; }
    TPMDocumentType Type() const { return FType; }
    const QString& ContentName() const { return FContentName; }
    const QString& FileExt() const { return FFileExt; }
    const QString& GetName() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    // 0 for index 0, else 1 shifted left by index - 1.
    int GetIntType() const;

private:
    int FIndex;
    TPMDocumentType FType;
    QString FContentName;
    QString FFileExt;
    QString FName;
};

// The catalogue of the nine kinds. Lookups answer the first matching kind or
// none; texts compare exactly, case included, unless a function says
// otherwise.
class TPMInfo
{
public:
    TPMInfo();

    const std::vector<TPMDocumentInfo>& Items() const { return FItems; }

    // Every kind's name again from the display texts.
    void UpdateNames();

    const TPMDocumentInfo* GetByFileExt(const QString& ext) const;
    const TPMDocumentInfo* GetByContentName(const QString& name) const;
    const TPMDocumentInfo* GetByIntType(int mask) const;
    const TPMDocumentInfo* GetByType(TPMDocumentType type) const;

    int GetIntTypeByFileExt(const QString& ext) const;
    int GetIntTypeByContentName(const QString& name) const;
    QString GetNameByFileExt(const QString& ext) const;
    QString GetNameByIntType(int mask) const;
    QString GetFileExtByIntType(int mask) const;
    QString GetFileExtByType(TPMDocumentType type) const;
    QString GetContentNameByType(TPMDocumentType type) const;
    TPMDocumentType IntTypeToType(int intType) const;
    int TypeToIntType(TPMDocumentType type) const;

    // Every kind but Unknown, and the four sale documents.
    int GetIntMaskForAll() const;
    int GetIntMaskForSale() const;
    // The kinds whose bits lie wholly inside the mask; Unknown always.
    TPMDocumentTypes IntMaskToTypes(int mask) const;

    // The kind of the file's extension, compared exactly.
    TPMDocumentType GetTypeByFileName(const QString& fileName) const;
    // A document or companion file by its extension in upper case.
    bool IsProtectedMemoryFile(const QString& fileName) const;
    // A folder with at least one file, every file a protected-memory file.
    bool IsProtectedMemoryDirectory(const QString& folder) const;
    // A folder holding a file "PAR.TXT" and a subfolder "DATA", any case.
    bool IsProtectedMemoryCard(const QString& folder) const;

    // Number from characters 1-8 (0 when not a number), date from 10-19 and
    // time from 21-32 (0 each when invalid), kind from the extension in upper
    // case (Unknown when none has it).
    void ParsePMDocFileName(
        const QString& fileName, qint64& number, TPMDocumentType& documentType, TDateTime& dateTime) const;

    static QString GetReceiptJWSFileName(const QString& fileName);
    static QString GetPrintoutFileName(const QString& fileName);
    static QString GetMetaDataFileName(const QString& fileName);
    // Anything but a companion file, by the exact extension.
    static bool IsJPKFileName(const QString& fileName);

    // The first file of the folder, by name, that starts with the number
    // (at least 8 digits), when it is a document from a fiscal report to a
    // non-fiscal printout; empty otherwise.
    QString FindDocFileByNumber(const QString& folder, qint64 number) const;
    // The nearest earlier document in the file's folder, looked up as
    // FindDocFileByNumber would for each lower number down to 1; empty when
    // there is none. The folder is listed once.
    QString GetPrevDocFileName(const QString& fileName) const;

private:
    std::vector<TPMDocumentInfo> FItems;
};

// The library's one catalogue, created at load and freed at unload; null
// outside.
TPMInfo* PMInfo();
void CreatePMInfo();
void FreePMInfo();

} // namespace ProtectedMemory::Info
