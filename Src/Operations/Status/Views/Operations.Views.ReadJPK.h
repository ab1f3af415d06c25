#pragma once

#include "Operations.Views.CancellableRead.h"

class QCheckBox;
class QLineEdit;
class QListWidget;

// Reads the JPK documents of the ticked types from a first JPK id to the
// printer's last one, showing each chunk as it arrives; the read can be
// stopped and the lines saved as a text file.
class TReadJPKView : public TCancellableReadView
{
    Q_OBJECT
public:
    explicit TReadJPKView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TReadJPKView"); }

    // The OR of the bits of the ticked document types.
    int CheckedTypeMask() const;
    void SetAllChecked(bool checked);
    void ButtonReadClick();
    void SaveButtonClick();

    QLabel* const DocumentsLabel;
    QListWidget* const Documents;
    QPushButton* const SelectAllButton;
    QPushButton* const SelectNoneButton;
    QLabel* const FromJPKIdLabel;
    QLineEdit* const FromJPKId;
    QCheckBox* const UseIDZ;

protected:
    void ArrangeControls() override;
};
