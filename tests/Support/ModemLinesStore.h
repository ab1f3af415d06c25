#pragma once

#include "PrinterModel.h"

#include <memory>

// The modem lines of the scripted printer's ports, answered through a
// command hook of the printer model:
//
//     TModemLinesStore store;
//     Model.AddCommandHook(store.Hook());
//
// "0;<port>^m<set>/<clear>/" sets and clears the output lines (RTS bit 0,
// DTR bit 1) and gets no answer of its own; "1;<port>^m0/0/" answers "^m",
// the state of all lines (the outputs and the inputs CTS bit 2 and DSR bit 3
// that the other side drives) and "/", with check digits. Thread-safe.
class TModemLinesStore
{
public:
    TModemLinesStore();
    ~TModemLinesStore();

    TPrinterModel::TCommandHook Hook() const;

    // What the device on the port drives.
    void SetInputs(int port, int mask);
    int Lines(int port) const;

private:
    struct TState;
    std::shared_ptr<TState> F;
};
