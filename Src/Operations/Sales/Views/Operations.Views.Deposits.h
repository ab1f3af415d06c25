#pragma once

#include "Operations.Views.SalesView.h"
#include "UI.Language.h"

class TGridCellCombo;

// Deposits taken or returned and their cancellations: a grid of up to 16,
// one "$d" per row with a kind.
class TDepositsView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int DataRowCount = 16;
    // The kinds of a row, as the kind list's item indexes.
    static constexpr int KindNone = 0;
    static constexpr int KindTaken = 1;
    static constexpr int KindReturned = 2;

    explicit TDepositsView(QWidget* owner = nullptr);
    ~TDepositsView() override;
    QString ClassName() const override { return QStringLiteral("TDepositsView"); }

    void SaveState() override;
    void LoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void ButtonSendClick();

    TGridCellCombo* KindEditor() const { return FKinds; }

    QLabel* const HintLabel;
    QComboBox* const KindCombo;
    TStringGrid* const Deposits;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // The kind list and column 0 in the language now chosen.
    void TranslateKinds();

    TGridCellCombo* const FKinds;
    UI::Language::TLanguageListenerId FLangListener = 0;
};

// An advance payment, its settlement and the cancellation of either ("@z").
class TAdvanceView : public TSalesView
{
    Q_OBJECT
public:
    explicit TAdvanceView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TAdvanceView"); }

    void SetActionsEnabled(bool enabled) override;
    void ButtonSendClick();

    QLabel* const ActionLabel;
    QComboBox* const Action;
    QLabel* const ArticleNameLabel;
    QLineEdit* const ArticleName;
    QLabel* const TaxRateLabel;
    QLineEdit* const TaxRate;
    QLabel* const AmountLabel;
    QLineEdit* const Amount;
    QLabel* const ExtraChargeLabel;
    QLineEdit* const ExtraCharge;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};
