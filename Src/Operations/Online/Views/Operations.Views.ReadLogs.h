#pragma once

#include "Operations.Views.CancellableRead.h"

#include <array>

class QComboBox;
class TDateTimeSelector;

// Reads the logs of the printer's software modules ("@LOG") of one level,
// module and time range, answer by answer until the printer reports the
// end; the read can be stopped with "Przerwij" (also while the session
// waits for an answer), and the lines saved as a ".lgp" file.
class TReadLogsView : public TCancellableReadView
{
    Q_OBJECT
public:
    // What goes on the wire: the item's text, whatever the language shows.
    static constexpr std::array<const char*, 4> LogLevels = { "DEBUG", "LOG", "ERROR", "CRITICAL" };
    static constexpr std::array<const char*, 7> Modules = { "General", "OpenSSL", "TPM", "HTTP", "BIOS", "SPI", "FW" };

    explicit TReadLogsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReadLogsView"); }

    void ButtonReadClick();
    void SaveButtonClick();

    QLabel* const LogLevelLabel;
    QComboBox* const LogLevel;
    QLabel* const ModuleLabel;
    QComboBox* const Module;
    QLabel* const FromLabel;
    QLabel* const ToLabel;
    TDateTimeSelector* const FromDateAndTime;
    TDateTimeSelector* const ToDateAndTime;

protected:
    void ArrangeControls() override;

private:
    // The request of the inputs as they stand now.
    QByteArray Request(bool first, int codePage) const;
};
