#pragma once

#include "Operations.Views.SalesView.h"

// The evaluation of a list of drugs typed into a grid, in the printer's own
// form ("ORVANTA") or the compatible one. Boxes decide which lines the
// printer prints; a box's edit is enabled only while the box is checked and
// is sent either way. Boxes a form does not use are disabled and checked.
class TDrugListEvaluationView : public TSalesView
{
    Q_OBJECT
public:
    static constexpr int DrugRows = 32;

    explicit TDrugListEvaluationView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDrugListEvaluationView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;
    void AfterLoadState() override;

    void ProtocolChange();
    void CheckBoxClick();
    void ButtonSendClick();

    QLabel* ProtocolLabel = nullptr;
    QComboBox* Protocol = nullptr;
    QCheckBox* DrukujRefundacje = nullptr;
    QCheckBox* DrukujLimit = nullptr;
    QLabel* DrugListLabel = nullptr;
    TStringGrid* DrugList = nullptr;
    QLabel* ReceptaLabel = nullptr;
    QLineEdit* Recepta = nullptr;
    QLabel* NumerLabel = nullptr;
    QLineEdit* Numer = nullptr;
    QLabel* WartoscDoLimituLabel = nullptr;
    QLineEdit* WartoscDoLimitu = nullptr;
    QLabel* ZaplataDoLimituLabel = nullptr;
    QLineEdit* ZaplataDoLimitu = nullptr;
    QLabel* WartoscLabel = nullptr;
    QLineEdit* Wartosc = nullptr;
    QLabel* RefundacjaLabel = nullptr;
    QLineEdit* Refundacja = nullptr;
    QCheckBox* DrukujDoplate = nullptr;
    QLineEdit* Doplata = nullptr;
    QLabel* OplataLabel = nullptr;
    QLineEdit* Oplata = nullptr;
    QCheckBox* DrukujMarze = nullptr;
    QLineEdit* Marza = nullptr;
    QCheckBox* DrukujTaxaLaborum = nullptr;
    QLineEdit* TaxaLaborum = nullptr;
    QCheckBox* DrukujRefundatora = nullptr;
    QLineEdit* Refundator = nullptr;
    QCheckBox* DrukujWojewodztwo = nullptr;
    QLineEdit* Wojewodztwo = nullptr;
    QCheckBox* DrukujPacjenta = nullptr;
    QLineEdit* Pacjent = nullptr;
    QCheckBox* DrukujLekarza = nullptr;
    QLineEdit* Lekarz = nullptr;
    QLabel* KasaLabel = nullptr;
    QLineEdit* Kasa = nullptr;
    QLabel* WydalLabel = nullptr;
    QLineEdit* Wydal = nullptr;
    QPushButton* ButtonSend = nullptr;

protected:
    void ArrangeControls() override;
};
