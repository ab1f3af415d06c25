/*
 * Declares a form whose control pointers start null and are filled in the constructor's body, with
 * ButtonSend last, so that the layout code can test that one pointer before touching the others.
 */
#pragma once

#include "Operations.Views.SalesView.h"

class TDateTimeSelector;

// The order form for a compounded drug. The receipt number's edit is
// enabled only while its box is checked, yet its line is always sent.
class TDrugOrderView : public TSalesView
{
    Q_OBJECT
public:
    explicit TDrugOrderView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDrugOrderView"); }

    // Switches the send button alone; the fields stay editable while actions are disabled.
    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;

    void SkipReceiptNumberClick();
    void ButtonSendClick();

    // The returned selector stays owned by the view through its Qt parent; callers must not delete
    // it.
    TDateTimeSelector* AcceptanceDate() const { return FAcceptanceDate; }
    TDateTimeSelector* ReleaseDate() const { return FReleaseDate; }

    QLabel* AcceptanceDateLabel = nullptr;
    QLabel* ReleaseDateLabel = nullptr;
    QLabel* OrderNumberLabel = nullptr;
    QLineEdit* OrderNumber = nullptr;
    // Serves as the caption of ReceiptNumber, and its checked state also becomes the print flag of
    // the order.
    QCheckBox* SkipReceiptNumber = nullptr;
    QLineEdit* ReceiptNumber = nullptr;
    QLabel* SalesmanLabel = nullptr;
    QLineEdit* Salesman = nullptr;
    QLabel* PatientLabel = nullptr;
    QLineEdit* Patient = nullptr;
    QLabel* DoctorLabel = nullptr;
    QLineEdit* Doctor = nullptr;
    QLabel* CopyCountLabel = nullptr;
    QLineEdit* CopyCount = nullptr;
    QPushButton* ButtonSend = nullptr;

protected:
    void ArrangeControls() override;

private:
    TDateTimeSelector* FAcceptanceDate = nullptr;
    TDateTimeSelector* FReleaseDate = nullptr;
};
