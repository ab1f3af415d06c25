#pragma once

#include "Operations.Views.SalesView.h"

// A named discount or markup during the transaction ("$n").
class TDiscountInTransactionView : public TSalesView
{
    Q_OBJECT
public:
    explicit TDiscountInTransactionView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDiscountInTransactionView"); }

    void ButtonSendClick();

    QLabel* const DiscountTypeLabel;
    QComboBox* const DiscountType;
    QLabel* const NameLabel;
    QLineEdit* const Name;
    QLabel* const ValueLabel;
    QLineEdit* const Value;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};

// A discount or markup on the goods sold at one tax rate ("$L").
class TDiscountInTaxGroupView : public TSalesView
{
    Q_OBJECT
public:
    explicit TDiscountInTaxGroupView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDiscountInTaxGroupView"); }

    void AfterLoadState() override;
    void DescriptionTypeChange();
    void ButtonSendClick();

    QLabel* const PTULabel;
    QComboBox* const PTU;
    QLabel* const DiscountTypeLabel;
    QComboBox* const DiscountType;
    QLabel* const DescriptionTypeLabel;
    QComboBox* const DescriptionType;
    QLabel* const TotalLabel;
    QLineEdit* const Total;
    QLabel* const ValueLabel;
    QLineEdit* const Value;
    QLabel* const DescriptionLabel;
    QLineEdit* const Description;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};

// A discount or markup on the subtotal ("$Y").
class TSubtotalDiscountView : public TSalesView
{
    Q_OBJECT
public:
    explicit TSubtotalDiscountView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSubtotalDiscountView"); }

    void AfterLoadState() override;
    void DescriptionTypeChange();
    void ButtonSendClick();

    QLabel* const DiscountTypeLabel;
    QComboBox* const DiscountType;
    QLabel* const DescriptionTypeLabel;
    QComboBox* const DescriptionType;
    QLabel* const SubtotalLabel;
    QLineEdit* const Subtotal;
    QLabel* const ValueLabel;
    QLineEdit* const Value;
    QLabel* const DescriptionLabel;
    QLineEdit* const Description;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;
};

namespace Operations::Views::Discounts {

// "Brak", the printer's fifteen descriptions each in double quotes, and the
// user's own one.
QStringList DescriptionItems();

} // namespace Operations::Views::Discounts
