#pragma once

#include <QString>

#include <functional>

class TIniFile;

// The demonstration program's settings: one INI file (UTF-8) in the user's
// settings folder, shared by the main window and the port editor. Every read
// reads the file again and every write is a read-modify-write of the whole
// file through a temporary file, so the two never drop each other's keys.
//
// A write that fails (or a file that cannot be read before the write, which
// is then left as it is) never raises: it is logged, and OnFailure hears of
// it once per settings object, so the user is told once.
class TDemoSettings
{
public:
    static constexpr const char* ProgramName = "ZelkFiscalPrinterLibDemo";

    explicit TDemoSettings(QString fileName = DefaultFileName());

    // <settings folder>/ZelkFiscalPrinterLibDemo.ini; the folder is created.
    static QString DefaultFileName();
    // The folder of the default file, with a trailing "/".
    static QString DefaultFolder();

    const QString& FileName() const { return FFileName; }

    // The file as it is now, for several reads at once; a file that does not
    // read gives an empty document.
    TIniFile Read() const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;

    // One read-modify-write; false when it failed.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    // Several changes in one read-modify-write.
    bool Update(const std::function<void(TIniFile& ini)>& change);

    // Truth values are written "True" and "False" and read as true from
    // "TRUE", "YES" or "Y", as false from "FALSE", "NO" or "N" (letter case
    // ignored); anything else gives the default.
    static QString BoolText(bool value);
    static bool BoolValue(const QString& text, bool defaultValue);

    // The address of the tax authority's e-receipt hub that the hub
    // configuration command writes into the device: "EReceiptHUBAddress" of
    // the section "EDocuments", a placeholder when it is not set.
    QString EReceiptHUBAddress() const;
    static constexpr const char* DefaultEReceiptHUBAddress = "https://hub.example.com/";
    // The seller's web address a receipt's footer lines end with:
    // "SellerWebAddress" of "[Receipts]", else this one.
    QString SellerWebAddress() const;
    static constexpr const char* DefaultSellerWebAddress = "www.example.com";

    // The port of the printer's PC2 channel, in the form of the control's
    // PortConfigString: "PortConfigString" of "[PC2]"; empty when not set,
    // and then the PC2 notification commands have no channel to open.
    QString PC2PortConfigString() const;

    // Told of the first failure with its text.
    std::function<void(const QString& message)> OnFailure;

private:
    void Fail(const QString& message);

    QString FFileName;
    bool FFailureTold = false;
};
