#pragma once

#include "Common.Exception.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

// A file that cannot be read or written as an INI document, or a section or
// key name the format cannot hold.
PELMAR_DECLARE_EXCEPTION(EIniFileError, Exception)

// How an INI document is written. Reading always detects the encoding.
enum class TIniEncoding
{
    Utf8Bom, // the settings file
    Windows1250, // every other INI document, as the Windows program writes them
};

// An INI document held in memory with the semantics of Windows private
// profiles: sections and keys keep their order and case, names are looked up
// ignoring case, the first of several equal names wins, and values are raw
// text (no quoting, no escapes) trimmed of surrounding blanks. Comment lines
// (";") and other lines without a key are kept where they stand.
//
// Reading accepts UTF-8 with or without a byte-order mark, UTF-16 with one,
// and Windows-1250 for anything that is not valid UTF-8. Writing replaces the
// file atomically, so a failed save leaves the old file whole.
class TIniFile
{
public:
    // A document larger than this is refused before it is read.
    static constexpr qint64 DefaultMaxFileSize = 16 * 1024 * 1024;

    // An empty document without a file.
    TIniFile() = default;

    // Reads the file; a missing file gives an empty document. Raises
    // EIniFileError when the file is too large or cannot be read.
    explicit TIniFile(const QString& fileName, TIniEncoding encoding = TIniEncoding::Windows1250,
        qint64 maxFileSize = DefaultMaxFileSize);

    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }
    TIniEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TIniEncoding encoding) { FEncoding = encoding; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal text or "0x" with hexadecimal digits; anything else (an empty
    // value, "true", a number out of range) reads as the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // True when the value is an integer other than 0.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // Change the document only; a missing section or key is appended. Line
    // breaks inside a value become blanks, as a value is one line. Raise
    // EIniFileError for a name the format cannot hold.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    // Writes the keys of one section as WriteString would one by one (a key
    // the section holds gets its new value in place, the others are appended
    // in order), in one pass: a long list would otherwise search the section
    // once per key.
    void WriteSectionValues(const QString& section, const QList<QPair<QString, QString>>& values);

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // Section names in file order.
    QStringList ReadSections() const;
    // Key names of a section in file order.
    QStringList ReadSection(const QString& section) const;
    // Keys and values of a section in file order.
    QList<QPair<QString, QString>> ReadSectionValues(const QString& section) const;
    // Every section in file order with its keys and values, in one pass: a
    // reader of many sections would otherwise look each one up through the
    // whole list.
    QList<QPair<QString, QList<QPair<QString, QString>>>> ReadAllSectionValues() const;

    // Removes every section of that name with its keys.
    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& key);
    void Clear();

    // The document as text with CR LF line ends, and as the bytes written
    // to the file in the document's encoding.
    QString Text() const;
    QByteArray ToBytes() const;
    void SetText(const QString& text);
    void SetBytes(const QByteArray& bytes);

    // Writes the document to its file whole or not at all. Raises
    // EIniFileError with the system's reason when that fails; the old file
    // stays.
    void UpdateFile() const;

    // The text of file bytes: a byte-order mark selects the encoding, valid
    // UTF-8 is read as such, anything else as Windows-1250.
    static QString DecodeBytes(const QByteArray& bytes);
    // As DecodeBytes, but bytes without a byte-order mark that are not valid
    // UTF-8 as a whole are decoded line by line: a line that is valid UTF-8
    // as UTF-8, any other as Windows-1250. For UTF-8 files edited by hand.
    static QString DecodeBytesByLine(const QByteArray& bytes);

private:
    struct TEntry
    {
        QString Key; // empty for a line that is kept as it stands
        QString Value;
    };
    struct TSection
    {
        QString Name;
        bool Preamble = false; // lines before the first section
        std::vector<TEntry> Entries;
    };

    const TSection* FindSection(const QString& section) const;
    TSection* FindSection(const QString& section);
    const TEntry* FindEntry(const QString& section, const QString& key) const;

    QString FFileName;
    TIniEncoding FEncoding = TIniEncoding::Windows1250;
    std::vector<TSection> FSections;
};
