#pragma once

#include <functional>
#include <vector>

class IZelkFPOption;
class TZelkFiscalPrinter;

// Puts back what a command changes on the control, on every way out of it,
// an exception included: the time-out, AutoRefresh, the text sections,
// UseSUBInRefresh, options it wrote. Each Keep... notes the value as it is
// now; the guard's end (or Restore) sets the noted values back in the
// reverse order. A restore never raises: one that fails or raises is
// dropped, since the command's own lines have said what went wrong.
//
//     TControlStateGuard guard(FP);
//     guard.KeepTimeout();
//     FP.SetTimeout(60000);   // the device may wait for its keyboard
//     ...                     // steps that may fail or raise
//                             // Timeout is back when the block is left
class TControlStateGuard
{
public:
    explicit TControlStateGuard(TZelkFiscalPrinter& printer);
    ~TControlStateGuard();
    TControlStateGuard(const TControlStateGuard&) = delete;
    TControlStateGuard& operator=(const TControlStateGuard&) = delete;

    void KeepTimeout();
    void KeepAutoRefresh();
    void KeepFooterTxtSection(int index);
    void KeepCashierTxtSection(int index);
    void KeepFooterTxtSectionsAlignment();
    void KeepUseSUBInRefresh();
    // Writes the option (its number and value as given) back to the device.
    void KeepOption(const IZelkFPOption& option);
    // Any other restore, run with the others in reverse order.
    void OnExit(std::function<void()> restore);

    // Puts everything back now and forgets it.
    void Restore() noexcept;

private:
    TZelkFiscalPrinter& FPrinter;
    std::vector<std::function<void()>> FRestores;
};
