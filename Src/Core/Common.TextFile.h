#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Plain text files read and written line by line, as the Windows program's
// text routines do: a byte-order mark decides the encoding, a file without
// one is Windows-1250; a save keeps the encoding the file was read in.
namespace Common::TextFile {

enum class TTextEncoding
{
    Windows1250, // no byte-order mark
    Utf8, // each of these three with its byte-order mark
    Utf16LE,
    Utf16BE,
};

// Bytes that name no encoding (a printer's JSON, say): UTF-8 when they are
// valid UTF-8, Windows-1250 otherwise.
QString DecodeUtf8OrWindows1250(const QByteArray& bytes);

// The text of file bytes, and the encoding they were in.
QString Decode(const QByteArray& bytes, TTextEncoding* encoding = nullptr);

// The lines of file bytes: CR LF, LF or CR end a line, and a final line
// break starts no further line.
QStringList DecodeLines(const QByteArray& bytes, TTextEncoding* encoding = nullptr);

// The index of the first line holding a character the encoding cannot
// hold (only Windows-1250 lacks any); -1 when every line fits.
int FirstLineNotEncodable(const QStringList& lines, TTextEncoding encoding);

// Each line followed by CR LF, after the encoding's byte-order mark. A
// character Windows-1250 lacks becomes "?": check with
// FirstLineNotEncodable first.
QByteArray EncodeLines(const QStringList& lines, TTextEncoding encoding);

// The file's bytes; raises EFOpenError "Plik %s jest za duży (%d bajtów)."
// before reading a file over maxSize, or with the system's reason when it
// cannot be read.
QByteArray ReadFileBytes(const QString& fileName, qint64 maxSize);

// Writes the file whole or not at all (Common::WholeFile::Write).
void WriteFileBytes(const QString& fileName, const QByteArray& bytes);

} // namespace Common::TextFile
