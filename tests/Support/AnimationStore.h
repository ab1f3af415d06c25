#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The animations of the scripted printer, kept by name once uploaded:
//
//     TAnimationStore animations;
//     animations.AttachTo(Model);
//
// - "0;1@A<size>/<length>/<name>" CR <Base64> CR starts an upload, "1;1@A..."
//   adds a chunk; the file is stored once its size has come.
// - "9;0@A0/0/<name>" CR CR deletes it: refused with 1083 while it is shown,
//   with WrongName (4) when there is no such file.
// - "10;0@A0/0/<name>" CR CR answers "@A<crc>/" (four hex digits of the
//   file's checksum), WrongName without the file.
// - "20;0@A0/0/<name>" CR CR shows it (WrongName without the file); without
//   a name no animation is shown.
// - "21;0@A0/0/0" CR CR answers "@A<shown name>/".
// - "30;0@A0/0/" CR CR answers "@A<name>;<name>;" CR in upload order.
// - "99;0@A0/0/" CR CR deletes every file.
//
// Answers carry check digits. Thread-safe; the store may go before the model.
class TAnimationStore
{
public:
    static constexpr int InUse = 1083;
    static constexpr int WrongName = 4;

    TAnimationStore();
    ~TAnimationStore();

    void AttachTo(TPrinterModel& model);

    // A file the printer holds already.
    void Add(const QByteArray& name, const QByteArray& data);

    // Stored files in upload order, by name as on the wire.
    QList<QByteArray> Names() const;
    QByteArray File(const QByteArray& name) const;
    QByteArray Shown() const;
    // The checksum "10" answers for the file's bytes.
    static QByteArray Checksum(const QByteArray& data);

private:
    struct TState;
    std::shared_ptr<TState> F;
};
