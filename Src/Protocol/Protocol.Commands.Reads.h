#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

namespace Protocol::Commands::Reads {

// Appends the translated line.
void AddLine(QStringList& lines, const QString& line);

} // namespace Protocol::Commands::Reads
