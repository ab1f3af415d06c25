#pragma once

#include "Operations.Views.DedicatedBase.h"

class QComboBox;
class QListWidget;
class TDateTimeSelector;
struct TProtectedMemoryDocument;

// Makes the printer print the data of documents of the ticked kinds kept in
// its protected memory, chosen by dates, printout numbers or JPK numbers
// ("@PMR"). The ticks are not kept: the view opens with none.
class TProtectedMemoryDocumentView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TProtectedMemoryDocumentView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TProtectedMemoryDocumentView"); }

    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    // "Według dat" uses the date selectors, the other ranges the numbers.
    void RangeTypeChange();
    void SelectAllButtonClick();
    void SelectNoneButtonClick();
    // Bit i for each ticked item i (none ticked is sent as 0).
    TProtectedMemoryDocument GetDocument() const;
    void ButtonSendClick();

    QLabel* const DocumentTypeLabel;
    QListWidget* const DocumentType;
    QPushButton* const SelectAllButton;
    QPushButton* const SelectNoneButton;
    QLabel* const RangeTypeLabel;
    QComboBox* const RangeType;
    QLabel* const FromLabel;
    QLabel* const ToLabel;
    QLineEdit* const FromNumber;
    QLineEdit* const ToNumber;
    TDateTimeSelector* const FromDateAndTime;
    TDateTimeSelector* const ToDateAndTime;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
