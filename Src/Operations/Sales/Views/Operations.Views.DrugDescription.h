#pragma once

#include "Operations.Views.SalesView.h"

// The description of a drug's action: a name and free text, sent as one
// document. The text's lines are kept as "Opis_Linie" and "Opis_" + i.
class TDrugDescriptionView : public TSalesView
{
    Q_OBJECT
public:
    explicit TDrugDescriptionView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDrugDescriptionView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;

    void ButtonSendClick();

    QLabel* DrugNameLabel = nullptr;
    QLineEdit* DrugName = nullptr;
    QLabel* DescriptionLabel = nullptr;
    QPlainTextEdit* Description = nullptr;
    QPushButton* ButtonSend = nullptr;

protected:
    void ArrangeControls() override;
};
