/*
 * Declares the sales view in which a compounded drug is priced from a grid of components, a set of
 * sums and a group of optional printed lines. The selected protocol and the print boxes govern the
 * form: ProtocolChange and CheckBoxClick are the handlers that react to them. Loading and saving
 * are overridden because the view holds more than plain edits. All controls are public members
 * owned by the view through pointers that begin as null.
 */
#pragma once

#include "Operations.Views.SalesView.h"

// The evaluation of a compounded drug from its components, in one of three
// forms. In the printer's own form ("ORVANTA") only the margin's box can be
// cleared; every other box snaps back to checked.
class TPrescriptionDrugEvaluationView : public TSalesView
{
    Q_OBJECT
public:
    // Counts components; whether a grid needs a heading row on top of this is settled where the
    // grid is created.
    static constexpr int ComponentRows = 64;

    explicit TPrescriptionDrugEvaluationView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPrescriptionDrugEvaluationView"); }

    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;
    void AfterLoadState() override;

    void ProtocolChange();
    // Receives the box that was clicked because the outcome depends on it: the margin's box may
    // stay cleared where another is set back to checked.
    void CheckBoxClick(QCheckBox* clicked);
    void ButtonSendClick();

    // Every control pointer is null until the constructor assigns it, so code that can run during
    // construction, such as a layout pass, has to test before use.
    QLabel* ProtocolLabel = nullptr;
    QComboBox* Protocol = nullptr;
    QLabel* ComponentsGridLabel = nullptr;
    TStringGrid* ComponentsGrid = nullptr;
    QLabel* NazwaLabel = nullptr;
    QLineEdit* Nazwa = nullptr;
    QLabel* ReceptaLabel = nullptr;
    QLineEdit* Recepta = nullptr;
    QLabel* IloscLabel = nullptr;
    QLineEdit* Ilosc = nullptr;
    QLabel* WartoscLabel = nullptr;
    QLineEdit* Wartosc = nullptr;
    QLabel* PTULabel = nullptr;
    QLineEdit* PTU = nullptr;
    QLabel* TaxLabel = nullptr;
    QLineEdit* Tax = nullptr;
    QLabel* VATLabel = nullptr;
    QLineEdit* VAT = nullptr;
    QLabel* TaxaLaborumLabel = nullptr;
    QLineEdit* TaxaLaborum = nullptr;
    QLabel* OplataLabel = nullptr;
    QLineEdit* Oplata = nullptr;
    QCheckBox* DrukujMarze = nullptr;
    QLineEdit* Marza = nullptr;
    QCheckBox* DrukujPacjenta = nullptr;
    QLineEdit* Pacjent = nullptr;
    QCheckBox* DrukujLekarza = nullptr;
    QLineEdit* Lekarz = nullptr;
    QCheckBox* DrukujRefundatora = nullptr;
    QLineEdit* Refundator = nullptr;
    QCheckBox* DrukujWojewodztwo = nullptr;
    QLineEdit* Wojewodztwo = nullptr;
    QCheckBox* DrukujPrzyjal = nullptr;
    QLineEdit* Przyjal = nullptr;
    QCheckBox* DrukujZestawil = nullptr;
    QLineEdit* Zestawil = nullptr;
    QCheckBox* DrukujWydal = nullptr;
    QLineEdit* Wydal = nullptr;
    QPushButton* ButtonSend = nullptr;

protected:
    void ArrangeControls() override;

private:
    void EnableEdits();
    // Every box but the margin's.
    QList<QCheckBox*> PersonBoxes() const;
};
