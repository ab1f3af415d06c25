#pragma once

#include "Common.Exception.h"
#include "Device.Command.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TIniFile;

// A ".wop" list whose sections do not match its counts.
PELMAR_DECLARE_EXCEPTION(EWopImportError, Exception)

// One device action of one operation view as the recorder captured it: the
// operation, the pause before it, the commands it sent and the snapshot of
// the view's inputs.
class TRecordedOperation
{
public:
    // An independent copy.
    std::unique_ptr<TRecordedOperation> Clone() const;

    qint32 Id = 0; // catalogue id; 0 for an imported page without a match
    qint32 LegacyTag = 0; // page number of the older program; 0 when recorded here
    QString Title;
    qint32 Interval = 0; // milliseconds to wait before playing it
    bool UsedRead = false; // one of its commands read an answer
    QList<TDeviceCommand> Commands;
    QStringList State; // the view's snapshot as INI lines; empty when none
};

// The owning list of recorded operations with its files: ".opr" written and
// read, the earlier ".wop" list read.
class TRecordedOperations
{
public:
    TRecordedOperations() = default;
    TRecordedOperations(const TRecordedOperations&) = delete;
    TRecordedOperations& operator=(const TRecordedOperations&) = delete;

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TRecordedOperation* Item(int index) const { return FItems.at(std::size_t(index)).get(); }
    TRecordedOperation* operator[](int index) const { return Item(index); }

    TRecordedOperation* Add(std::unique_ptr<TRecordedOperation> item);
    // An index outside 0..Count() appends.
    TRecordedOperation* Insert(int index, std::unique_ptr<TRecordedOperation> item);
    void Delete(int index);
    std::unique_ptr<TRecordedOperation> Extract(int index);
    void Move(int from, int to);
    void Clear() { FItems.clear(); }
    int IndexOf(const TRecordedOperation* item) const;

    // Clears the list and appends a clone of each item of the source.
    void Assign(const TRecordedOperations& source);

    // Writes the list as ".opr", replacing the file atomically; raises
    // EFCreateError when it cannot be written (the old file then stays).
    void SaveToFile(const QString& fileName) const;
    // Clears the list, then reads ".opr" (Operations::Recording::LegacyImport::
    // IsOprFile) or else ".wop". On an error the operations read before it
    // stay in the list and the error passes on.
    void LoadFromFile(const QString& fileName);
    // Clears the list and reads a ".wop" file.
    void LoadFromWopFile(const QString& fileName);
    // The ".wop" reading of bytes already in memory.
    void LoadFromWopBytes(const QByteArray& bytes);

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

private:
    void LoadWop(const TIniFile& ini);

    std::vector<std::unique_ptr<TRecordedOperation>> FItems;
};

namespace Operations::Recording {

// The program's own data of one operation: the state block, an INI text of
// the section "Pelmar3" in UTF-8, as Base64 without line breaks.
QString EncodeStateBlob(const TRecordedOperation& op);

// Fills the operation from a state block; false (and the operation
// unchanged) for an empty, undecodable or damaged block or one without a
// positive "Wersja". Title and Interval are not part of the block.
bool DecodeStateBlob(const QString& text, TRecordedOperation& op);

// A text line in readable sequence notation and back: characters 32..122
// but "<", and from 256 on, stay as they are; the rest become names or
// escapes. "<" is written as "<#$3C>", so text that itself holds a name or an
// escape ("<CR>") comes back as written.
QString EncodeTextLine(const QString& text);
QString DecodeTextLine(const QString& notation);

// Whether the file is a ".wop" list: an INI document with the section
// "Lista". False for anything that cannot be read.
bool IsWopFile(const QString& fileName);

} // namespace Operations::Recording
