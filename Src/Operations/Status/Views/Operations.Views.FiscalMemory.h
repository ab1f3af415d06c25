#pragma once

#include "Operations.Views.RecordRead.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TDateTimeSelector;

// Reads the fiscal memory record by record from a moment or a record number
// in the command version the user picks, and shows every record decoded.
class TFiscalMemoryView : public TRecordReadView
{
    Q_OBJECT
public:
    explicit TFiscalMemoryView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TFiscalMemoryView"); }

    void AfterLoadState() override;

    // The date-time selector for the first range, the number edit for the
    // second, in the same place.
    void UpdateRangeControls();
    void ButtonReadClick();

    QLabel* const VersionLabel;
    QComboBox* const Version;
    QCheckBox* const HexadecimalFormat;
    QLabel* const RangeTypeLabel;
    QComboBox* const RangeType;
    QLabel* const FromLabel;
    TDateTimeSelector* const FromDateAndTime;
    QLineEdit* const FromNumber;

protected:
    QString RecordRefusal() const override;
    void resizeEvent(QResizeEvent* event) override;
};
