#pragma once

#include "Operations.Views.DedicatedBase.h"

class TDateTimeSelector;

// Switches the printer for good into read-only mode, with or without a
// settlement report over a date range. Nothing goes out without a
// confirmation whose default answer is no.
class TEndFiscalModeView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TEndFiscalModeView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEndFiscalModeView"); }

    void AfterLoadState() override;

    void ModeChange();
    void ButtonSendClick();

    QLabel* const ModeLabel;
    QComboBox* const Mode;
    QLabel* const ReportTypeLabel;
    QComboBox* const ReportType;
    QLabel* const FromLabel;
    TDateTimeSelector* const FFromDate;
    QLabel* const ToLabel;
    TDateTimeSelector* const FToDate;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};

namespace Operations::Views::EndFiscalMode {

// The question asked before anything is sent.
extern const char* const ConfirmationText;

} // namespace Operations::Views::EndFiscalMode
