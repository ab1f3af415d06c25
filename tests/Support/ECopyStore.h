#pragma once

#include "PrinterModel.h"

#include <QByteArray>
#include <QList>

#include <memory>

// The electronic copy of the scripted printer, read one answer per "@EP"
// request:
//
//     TECopyStore copy;
//     copy.SetPackets({ "Wydruk 1\r", "Wydruk 2\r" });
//     Model.AddStore(copy.Store());
//
// "<size>@EP0/..." starts the read with the first packet, "@EP1/" gives the
// next and "@EP2/" the last one again; past the last packet the answer is
// empty. The ranges are kept as they came. Answers carry check digits.
// Thread-safe; the store may go before the model.
class TECopyStore
{
public:
    TECopyStore();
    ~TECopyStore();

    TPrinterModel::TStore Store();

    void SetPackets(const QList<QByteArray>& packets);
    // The part of each read request after "@EP<action>/", in order.
    QList<QByteArray> Ranges() const;

private:
    struct TState;
    std::shared_ptr<TState> F;
};
