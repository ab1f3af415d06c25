/*
 * Declares a sales view whose input widgets are public members, so code outside the class can read
 * and fill them directly. The pointers are const: each is set once, in the constructor's
 * initialiser list, and keeps pointing at the same widget while the widget's own text and state
 * may change. The two date selectors and the text editor are private and reached through
 * accessors, with only forward declarations of their types here. The base class drives the view
 * through the overridden hooks for enabling, loaded state and layout.
 */
#pragma once

#include "Operations.Views.SalesView.h"

class TDateTimeSelector;
class TPrintTextEditorFrame;

// Sells one ticket as a line of an open receipt, as a standard "@L" or an
// extended "@L3" or "@L4" packet.
class TTicketLineView : public TSalesView
{
    Q_OBJECT
public:
    explicit TTicketLineView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TTicketLineView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;

    void UpdateEnabling();
    void ButtonSendClick();

    TDateTimeSelector* ValidFrom() const { return FValidFrom; }
    TDateTimeSelector* ValidTo() const { return FValidTo; }
    TPrintTextEditorFrame* Editor() const { return FEditor; }

    // Members are initialised in the order declared here, whatever the order in the constructor's
    // list, so a member whose initialiser uses another must stay declared after it.
    QLabel* const CommandTypeLabel;
    QComboBox* const CommandType;
    QLabel* const TicketTypeLabel;
    QComboBox* const TicketType;
    QLabel* const TicketKindLabel;
    QComboBox* const TicketKind;
    QLabel* const ArticleNameLabel;
    QLineEdit* const ArticleName;
    QLabel* const QuantityLabel;
    QLineEdit* const Quantity;
    QLabel* const PriceLabel;
    QLineEdit* const Price;
    QLabel* const AmountLabel;
    QLineEdit* const Amount;
    QLabel* const TaxRateLabel;
    QLineEdit* const TaxRate;
    QLabel* const DiscountTypeLabel;
    QComboBox* const DiscountType;
    QLabel* const DiscountLabel;
    QLineEdit* const Discount;
    QLabel* const ConcessionIndexLabel;
    QLineEdit* const ConcessionIndex;
    QCheckBox* const ChargeCheckBox;
    QLineEdit* const Charge;
    QLabel* const ConcessionTypeLabel;
    QComboBox* const ConcessionType;
    QLabel* const RoundingLabel;
    QComboBox* const Rounding;
    QLabel* const ConcessionValueLabel;
    QLineEdit* const ConcessionValue;
    QCheckBox* const ConcessionRefund;
    QLabel* const ConcessionNameLabel;
    QLineEdit* const ConcessionName;
    QLabel* const ConcessionGroupNameLabel;
    QLineEdit* const ConcessionGroupName;
    QCheckBox* const ValidFromCheck;
    QCheckBox* const ValidToCheck;
    QCheckBox* const StornoFlag;
    QLabel* const PassengerLabel;
    QLineEdit* const Passenger;
    QLabel* const FromBusStopLabel;
    QLineEdit* const FromBusStop;
    QLabel* const AwayCourseLabel;
    QLineEdit* const AwayCourse;
    QLabel* const ToBusStopLabel;
    QLineEdit* const ToBusStop;
    QLabel* const ReturnCourseLabel;
    QLineEdit* const ReturnCourse;
    QLabel* const AdditionalInfoLabel;
    QWidget* const AdditionalInfoHost;
    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    // Declared last, so their initialisers may use any public widget above.
    TDateTimeSelector* const FValidFrom;
    TDateTimeSelector* const FValidTo;
    TPrintTextEditorFrame* const FEditor;
};
