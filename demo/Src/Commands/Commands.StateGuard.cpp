/*
 * Collects undo steps as closures on a stack and runs them last in, first out, from the destructor
 * or an earlier Restore call. Each closure holds the printer by reference, so the printer must
 * outlive the guard.
 */
#include "Commands.StateGuard.h"

#include "Control.ZelkFiscalPrinter.h"

TControlStateGuard::TControlStateGuard(TZelkFiscalPrinter& printer)
    : FPrinter(printer)
{
}

TControlStateGuard::~TControlStateGuard()
{
    Restore();
}

void TControlStateGuard::KeepTimeout()
{
    // The capture reads the time-out right here, so call this before changing it. Kept twice, at
    // 3000 and then 60000, it ends at 3000, because the oldest note runs last.
    OnExit([&printer = FPrinter, timeout = FPrinter.Timeout()] { printer.SetTimeout(timeout); });
}

void TControlStateGuard::KeepAutoRefresh()
{
    OnExit([&printer = FPrinter, value = FPrinter.AutoRefresh()] { printer.SetAutoRefresh(value); });
}

void TControlStateGuard::KeepFooterTxtSection(int index)
{
    OnExit([&printer = FPrinter, index, text = FPrinter.FooterTxtSections(index)] {
        printer.SetFooterTxtSections(index, text);
    });
}

void TControlStateGuard::KeepCashierTxtSection(int index)
{
    OnExit([&printer = FPrinter, index, text = FPrinter.CashierTxtSections(index)] {
        printer.SetCashierTxtSections(index, text);
    });
}

void TControlStateGuard::KeepFooterTxtSectionsAlignment()
{
    OnExit([&printer = FPrinter, value = FPrinter.FooterTxtSectionsAlignment()] {
        printer.SetFooterTxtSectionsAlignment(value);
    });
}

void TControlStateGuard::KeepUseSUBInRefresh()
{
    OnExit([&printer = FPrinter, value = FPrinter.UseSUBInRefresh()] { printer.SetUseSUBInRefresh(value); });
}

void TControlStateGuard::KeepOption(const IZelkFPOption& option)
{
    // Unlike the other Keep methods this reads nothing from the printer: the caller passes the
    // option holding the old value, and the closure keeps a copy.
    OnExit([&printer = FPrinter, option] { printer.WriteOption(option); });
}

void TControlStateGuard::OnExit(std::function<void()> restore)
{
    FRestores.push_back(std::move(restore));
}

void TControlStateGuard::Restore() noexcept
{
    while (!FRestores.empty()) {
        const std::function<void()> restore = std::move(FRestores.back());
        // Removed before it runs, so a step that throws is not retried and the loop still ends.
        FRestores.pop_back();
        try {
            restore();
        } catch (...) {
            // Dropped: the command has reported its own failure.
        }
    }
}
