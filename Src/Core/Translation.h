#pragma once

#include "Common.Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// A dictionary line that breaks the three-line group format.
PELMAR_DECLARE_EXCEPTION(EInvalidDictionaryLine, Exception)

// Marks a Polish literal that is stored now and passed through Translate
// later (in a table, say); the dictionary check treats it like a Translate
// call.
#define TRANSLATABLE(text) text

// Run-time translation of the program's Polish texts to English and back.
namespace Translation {

constexpr quint8 LanguagePolish = 0;
constexpr quint8 LanguageEnglish = 1;

// The text in the current language; unchanged until the first effective
// language switch, and for any text the dictionary lacks.
QString Translate(const QString& text);
// The same for UTF-8 source text.
QString Translate(const char* text);

// The text, written in one language, in another one by the dictionary,
// whatever the current language; unchanged when the dictionary lacks it.
// Needs the dictionary loaded (after the first switch).
QString TranslateBetween(const QString& text, quint8 from, quint8 to);
// Whether the dictionary holds the text as a text of the language.
bool IsDictionaryText(const QString& text, quint8 language);

// Switches the language; the first switch away from Polish loads the
// dictionary and may raise EInvalidDictionaryLine, leaving the state as it was.
void SetLanguage(quint8 language);
quint8 GetLanguage();
bool IsTranslating();

// "&&" becomes "&", a single "&" is dropped.
QString StripAccelerators(const QString& text);

// The dictionary beside the program ("DICT.TXT"), else the built-in one.
// A file that is there but too large or unreadable raises EFOpenError.
void LoadDictionary();
QByteArray ReadDictionaryFile(const QString& path);
void ParseDictionaryLines(const QStringList& lines);
// ParseDictionaryLines of the file's bytes; a line error names the source
// (the file's path) in front of its line number.
void ParseDictionaryBytes(const QByteArray& bytes, const QString& source);

// Splits dictionary file bytes into lines: a byte-order mark selects the
// encoding, otherwise Windows-1250.
QStringList DictionaryLinesFromBytes(const QByteArray& bytes);

// Back to the start state (Polish, inactive, nothing loaded); for tests.
void ResetForTesting();

} // namespace Translation

using Translation::Translate;
