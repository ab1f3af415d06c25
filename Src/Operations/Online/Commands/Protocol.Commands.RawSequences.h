#pragma once

#include "Common.Exception.h"
#include "Common.TextFile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A text line the send-text-file tool cannot send as it stands.
PELMAR_DECLARE_EXCEPTION(ERawTextLineInvalid, Exception)

// The raw-sequence tools: sequences typed in the readable notation, kept in
// ".seq" files and sent unframed; raw reads up to a count or an end
// sequence; text files sent line by line. Framing rules do not apply here:
// the tools exist to send and read raw bytes.
namespace Protocol::Commands::RawSequences {

// A ".seq" or text file is small; anything larger is refused unread.
constexpr qint64 MaxFileSize = 1024 * 1024;

// The most a raw read asks for.
constexpr int MaxReadCount = 65535;
// The count of a raw read when the typed one is no number.
constexpr int DefaultReadCount = 256;

// The code typed for "Wstaw": trimmed, hexadecimal digits only (no sign, no
// prefix), worth 0 to 255; none otherwise.
std::optional<int> ParseCharCode(const QString& text);
// "<#$" + two upper-case hexadecimal digits + ">".
QString CharEscape(int code);

// The memo's text (lines joined by line feeds) as device bytes: the notation
// decoded, each line break sent as CR LF, every character as its low byte.
// A ".seq" file holds exactly these bytes.
QByteArray SequenceBytes(const QString& memoText);

// The file's bytes; EFOpenError for a file over MaxFileSize or one that
// cannot be read.
QByteArray ReadSequenceFile(const QString& fileName);
void WriteSequenceFile(const QString& fileName, const QByteArray& bytes);

// The count of a raw read: the trimmed text as a decimal number,
// DefaultReadCount when it is none, kept within 0..MaxReadCount.
int ReadCount(const QString& text);

// One line of a text to send: every "<cr>" (exactly so) becomes "<CR>", the
// notation is decoded, and a character above 0x7F typed outside an escape
// goes out as its Windows-1250 byte; none when the code page lacks one.
std::optional<QByteArray> TextLineBytes(const QString& line);
// Every line's bytes, one raw write each; ERawTextLineInvalid "Wiersz %d
// zawiera znak spoza strony kodowej Windows-1250." (counted from 1) for the
// first line that cannot go out, before anything is sent.
QList<QByteArray> BuildTextLineWrites(const QStringList& lines);

// A text file's lines and the encoding it was read in; EFOpenError for a
// file over MaxFileSize or one that cannot be read.
QStringList ReadTextFile(const QString& fileName, Common::TextFile::TTextEncoding& encoding);
// Writes the lines in the encoding; ERawTextLineInvalid (the message above)
// for a line Windows-1250 cannot hold, the file left as it was.
void WriteTextFile(const QString& fileName, const QStringList& lines, Common::TextFile::TTextEncoding encoding);

} // namespace Protocol::Commands::RawSequences
