#pragma once

#include "Operations.Views.DedicatedBase.h"

class TPathEditFrame;

// A picture file stored in the printer, byte for byte, as the header of its
// printouts with an alignment; or the stored header deleted.
class TGraphicHeaderView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TGraphicHeaderView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TGraphicHeaderView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;
    void AfterLoadState() override;
    void OperationChange();
    void ButtonSendClick();

    QLabel* const OperationLabel;
    QComboBox* const Operation;
    QLabel* const BitmapFileLabel;
    TPathEditFrame* const FBitmapFile;
    QLabel* const AlignmentLabel;
    QComboBox* const Alignment;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};

namespace Operations::Views::GraphicHeader {

// The largest file sent as a header; the printer's own limit is far below.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// The whole file. Raises EFOpenError when it cannot be read or is larger
// than MaxFileSize.
QByteArray ReadFileBytes(const QString& fileName);

} // namespace Operations::Views::GraphicHeader
