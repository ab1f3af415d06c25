#pragma once

#include "Documents.GeneratorModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TIniFile;

// Receipt generator files (".pgr"): an INI document in Windows-1250 with
// the settings sections and the item table in "Database" (keys: the row
// number followed by the column digit, "10" .. "13" for row 1, and
// "LinesCount"). The pharmacy choice is never kept. A run's results file is
// the same format: its settings, then one row per printed line.
namespace Documents::GeneratorFile {

QByteArray GeneratorFileBytes(const TGeneratorDocument& document);
// Replaces the file atomically; raises EIniFileError when that fails.
void WriteGeneratorFile(const QString& fileName, const TGeneratorDocument& document);

// The document the file holds over a reset one; the random-name
// characters keep the current text when the file has none. Every numeric
// field is read as a number: one that holds anything else (or a list
// position outside its list) takes the field's default, and its name
// ("[Sending] Copies") goes into replaced when given. Raises
// EDocumentFileError (or EIniFileError) for a file that cannot be read or
// holds more than MaxFileRows rows.
TGeneratorDocument ReadGeneratorFile(
    const QString& fileName, const QString& currentCharacters, QStringList* replaced = nullptr);
TGeneratorDocument ReadGeneratorBytes(
    const QByteArray& bytes, const QString& currentCharacters, QStringList* replaced = nullptr);

// The settings sections, the random-name characters only when asked.
void WriteSettings(TIniFile& ini, const TGeneratorSettings& settings, bool withCharacters);

// The results file of a run, kept in memory and written whole by Save.
class TGeneratorResults
{
public:
    TGeneratorResults(const QString& fileName, const TGeneratorSettings& settings);
    TGeneratorResults(const TGeneratorResults&) = delete;
    TGeneratorResults& operator=(const TGeneratorResults&) = delete;
    ~TGeneratorResults();

    // One printed line: the name and PTU as sent, the price as typed.
    void AddLine(const QString& name, const QString& ptu, const QString& price);
    int LineCount() const { return FLines; }
    // Replaces the file with the settings and the lines so far.
    void Save() const;

private:
    std::unique_ptr<TIniFile> FIni;
    int FLines = 0;
};

} // namespace Documents::GeneratorFile
