#pragma once

#include <QByteArray>
#include <QString>

// The readable notation in which raw device sequences are shown, typed and
// stored: printable bytes as they are, control bytes by name ("<ESC>"),
// anything else as "<#$hh>". Decoding never fails; a bad escape stays text.
namespace Protocol::SequenceCodec {

// The names are the rows of Common::Conversions::ControlByteNames marked
// InSequence, replaced in that table's order when decoding.

QString EncodeSequence(const QByteArray& bytes);

// Characters of the notation above 0xFF give their low byte.
QByteArray DecodeSequence(const QString& notation);

// The same notation for a text rather than device bytes: characters above
// 0xFF (Polish letters among them) pass both ways as they are.
QString EncodeSequenceText(const QString& text);
QString DecodeSequenceText(const QString& notation);

// The sequence framed again with fresh check digits, whatever digits and
// delimiters it had.
QByteArray ReframeWithCheck(const QByteArray& sequence);

// A frame whose last two payload bytes are a valid check (either case) comes
// back in the program's own form with upper-case digits; anything else is
// returned unchanged.
QByteArray FixFrameCheck(const QByteArray& sequence);

} // namespace Protocol::SequenceCodec
