#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The cursor every answer parser walks an answer with: a plain value that a
// parser declares, initialises and discards. Searches are exact and
// case-sensitive; an empty marker or delimiter is never found, and nothing
// is found once the cursor is at the end.
struct TReadCursor
{
    // The whole answer, already unframed and decoded.
    QString FData;
    // 1-based index of the next character; FData.size() + 1 is the end.
    int FPos = 1;

    void Init(const QString& AData);
    // Moves past the next Marker and answers true; without one moves to the
    // end and answers false, so later fields read empty.
    bool SkipTo(const QString& Marker);
    // The text up to the next Delim, moving past it; without one the rest of
    // the answer (empty at the end). Never fails.
    QString TakeTo(const QString& Delim);
};

// Turns one decoded answer into display lines ("label: value").
using TReadParser = std::function<QStringList(const QString& answer)>;

// One value of an answer under a key of its own, which stays whatever the
// label shown beside the value says; the text as the printer sent it.
struct TReadValue
{
    QString Key;
    QString Value;
};

// The values of one answer in the printer's order.
struct TReadValues
{
    // The answer carried its marker; without it every value reads empty.
    bool Answered = false;
    QList<TReadValue> Values;

    void Add(const QString& key, const QString& value);
    // The first value under the key; nothing when the answer has none.
    std::optional<QString> Find(const char* key) const;
    // As Find, empty without one.
    QString Value(const char* key) const;
};

namespace Protocol::Commands::Reads {

// Appends the translated line.
void AddLine(QStringList& lines, const QString& line);

// The field after the marker up to the delimiter (the rest without one);
// nothing when the answer lacks the marker.
std::optional<QString> FieldAfter(const QString& answer, const QString& marker, const QString& delimiter);

} // namespace Protocol::Commands::Reads
