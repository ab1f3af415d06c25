#pragma once

#include "Control.Values.h"

#include <QVariantMap>

#include <array>

// The flags of the device status, in the order AsString lists them.
enum TZelkFPDeviceStatusFlag
{
    dsfIsOffline,
    dsfInLocalMenu, // with the next: the device cannot take commands either
    dsfWaitingForKeyboardConfirmation,
    dsfInDailyReport,
    dsfGeneratingPeriodicalReport,
    dsfPrintingInProgress,
    dsfPaperOut,
    dsfPaperNearEnd,
    dsfPaperCoverIsOpen,
    dsfPrintingDeviceError,
    dsfDeviceIsLocked,
    dsfFiscalPartOfReceiptIsOpen,
    dsfNonFiscalPrintoutIsOpen, // with the previous and the next: a document is open
    dsfInvoiceIsOpen,
    dsfSendingEDocument,
    dsfVerifyingElectronicCopy,
    dsfDrawerIsOpen,
    DeviceStatusFlagCount
};

// The device's status flags as the control reads them (the SUB status).
class IZelkFPDeviceStatus : public TZelkObject
{
public:
    static constexpr std::array<const char*, DeviceStatusFlagCount> FlagNames
        = { "IsOffline", "InLocalMenu", "WaitingForKeyboardConfirmation", "InDailyReport", "GeneratingPeriodicalReport",
              "PrintingInProgress", "PaperOut", "PaperNearEnd", "PaperCoverIsOpen", "PrintingDeviceError",
              "DeviceIsLocked", "FiscalPartOfReceiptIsOpen", "NonFiscalPrintoutIsOpen", "InvoiceIsOpen",
              "SendingEDocument", "VerifyingElectronicCopy", "DrawerIsOpen" };

    bool Flag(TZelkFPDeviceStatusFlag flag) const { return FFlags[flag]; }
    void SetFlag(TZelkFPDeviceStatusFlag flag, bool value) { FFlags[flag] = value; }

    bool IsOffline() const { return Flag(dsfIsOffline); }
    bool InLocalMenu() const { return Flag(dsfInLocalMenu); }
    bool WaitingForKeyboardConfirmation() const { return Flag(dsfWaitingForKeyboardConfirmation); }
    bool InDailyReport() const { return Flag(dsfInDailyReport); }
    bool GeneratingPeriodicalReport() const { return Flag(dsfGeneratingPeriodicalReport); }
    bool PrintingInProgress() const { return Flag(dsfPrintingInProgress); }
    bool PaperOut() const { return Flag(dsfPaperOut); }
    bool PaperNearEnd() const { return Flag(dsfPaperNearEnd); }
    bool PaperCoverIsOpen() const { return Flag(dsfPaperCoverIsOpen); }
    bool PrintingDeviceError() const { return Flag(dsfPrintingDeviceError); }
    bool DeviceIsLocked() const { return Flag(dsfDeviceIsLocked); }
    bool FiscalPartOfReceiptIsOpen() const { return Flag(dsfFiscalPartOfReceiptIsOpen); }
    bool NonFiscalPrintoutIsOpen() const { return Flag(dsfNonFiscalPrintoutIsOpen); }
    bool InvoiceIsOpen() const { return Flag(dsfInvoiceIsOpen); }
    bool SendingEDocument() const { return Flag(dsfSendingEDocument); }
    bool VerifyingElectronicCopy() const { return Flag(dsfVerifyingElectronicCopy); }
    bool DrawerIsOpen() const { return Flag(dsfDrawerIsOpen); }

    // The names of the set flags joined by ", ", or "none".
    QString FlagsAsString() const;
    TZelkFields Fields() const override;

    // Flags by name (letter case ignored); other entries are left alone.
    void Assign(const QVariantMap& values);

private:
    std::array<bool, DeviceStatusFlagCount> FFlags {};
};
