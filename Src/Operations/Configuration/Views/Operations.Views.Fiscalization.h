#pragma once

#include "Operations.Views.DedicatedBase.h"
#include "Protocol.Commands.Fiscalization.h"

class QTabWidget;
class TDateTimeSelector;
class TPrintTextEditorFrame;
class TRadioGroup;

// Writes the taxpayer's NIP into a printer (older protocols) or fiscalizes
// an on-line printer: the protocol variant, mode, NIP, device category, use,
// ownership and numbering, the tax office from the built-in table, the
// service point text and the serviceman's data (also through a QR code).
// An on-line printer's header is checked first, and on printers that call
// themselves "KESTRO" the two monthly-report parameters are switched off.
// No confirmation is asked; every send repeats the checks and reads.
class TFiscalizationView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    explicit TFiscalizationView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TFiscalizationView"); }

    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;
    bool Recordable(QString& reason) const override;
    void SaveState() override;
    void LoadState() override;

    // Items 2 and 3 of the protocol list.
    bool IsOnlineVariant() const;
    // The record as the controls stand.
    TFiscalizationParams Params() const;

    void ProtocolVersionChange();
    void MarkNIP();
    void ServicemanIdentifierNumberChange();
    void UseServicemanIdentifierDateClick();
    void ButtonSearchClick();
    void TaxOfficeNameChange();
    void TaxOfficeCodeChange();
    void ButtonReadNIP1Click();
    void ButtonQRCodeClick();
    void ButtonSendClick();

    QTabWidget* const PageControl;
    QWidget* const GeneralTabSheet;
    QWidget* const TaxOfficeTabSheet;
    QWidget* const ServicemanTabSheet;

    QLabel* const ProtocolVersionLabel;
    QComboBox* const ProtocolVersion;
    QLabel* const NIP1Label;
    QLineEdit* const NIP1;
    QPushButton* const ButtonReadNIP1;
    QLabel* const NIP2Label;
    QLineEdit* const NIP2;
    TRadioGroup* const Mode;
    QLabel* const DeviceCategoryLabel;
    QComboBox* const DeviceCategory;
    QLabel* const FileNumberLabel;
    QLineEdit* const FileNumber;
    QLabel* const NumberingTypeLabel;
    QComboBox* const NumberingType;
    QLabel* const UseTypeLabel;
    QComboBox* const UseType;
    QLabel* const OwnershipTypeLabel;
    QComboBox* const OwnershipType;

    QLabel* const TaxOfficeTextLabel;
    QLineEdit* const TaxOfficeText;
    QLabel* const TaxOfficeCityLabel;
    QLineEdit* const TaxOfficeCity;
    QLabel* const TaxOfficePostalCodeLabel;
    QLineEdit* const TaxOfficePostalCode;
    QPushButton* const ButtonSearch;
    QLabel* const TaxOfficeNameLabel;
    QComboBox* const TaxOfficeName;
    QLabel* const TaxOfficeCodeLabel;
    QLineEdit* const TaxOfficeCode;
    QWidget* const TaxOfficeEditorHost;
    TPrintTextEditorFrame* const FTaxOfficeEditor;

    QLabel* const ServicemanNameLabel;
    QLineEdit* const ServicemanName;
    QLineEdit* const ServicemanSurname;
    QLabel* const ServicemanIdentifierNumberLabel;
    QLineEdit* const ServicemanIdentifierNumber;
    QCheckBox* const ApplyIdentifierPatch;
    QCheckBox* const UseServicemanIdentifierDate;
    TDateTimeSelector* const FIdentifierDate;
    QLabel* const ServicePointTaxPayerIDLabel;
    QLineEdit* const ServicePointTaxPayerID;
    QPushButton* const ButtonQRCode;
    QWidget* const ServicePointEditorHost;
    TPrintTextEditorFrame* const FServicePointEditor;

    QPushButton* const ButtonSend;

protected:
    void ArrangeControls() override;

private:
    void SendAction(TDeviceSession& session, const TFiscalizationParams& params);
    void CheckHeader(TDeviceSession& session);
    // The caption that names the field in a message, and the control that
    // gets the focus.
    QString FieldCaption(TFiscalizationField field) const;
    QWidget* FieldControl(TFiscalizationField field) const;
    void ArrangeGeneralPage();
    void ArrangeTaxOfficePage();
    void ArrangeServicemanPage();

    bool FUpdatingCode = false;
};
