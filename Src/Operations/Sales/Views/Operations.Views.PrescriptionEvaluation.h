/*
 * Declares the prescription pricing view, whose handlers and state methods all work on the same
 * set of public control pointers. The boxes decide which person edits are enabled and which flags
 * go into the command, so CheckBoxClick has to follow anything that sets the boxes without a
 * signal. ButtonSendClick reads the form as it stands at that moment.
 */
#pragma once

#include "Operations.Views.SalesView.h"

// The evaluation of one prescription: its drugs in a grid, the totals, and
// boxes that decide whether the persons' lines are printed.
class TPrescriptionEvaluationView : public TSalesView
{
    Q_OBJECT
public:
    // Data rows only; the constructor adds one more row for the headings.
    static constexpr int DrugRows = 32;

    explicit TPrescriptionEvaluationView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TPrescriptionEvaluationView"); }

    // Touches the send button alone, so the form can still be filled in while sending is disabled.
    void SetActionsEnabled(bool enabled) override;
    void SaveState() override;
    void LoadState() override;
    void AfterLoadState() override;

    void CheckBoxClick();
    void ButtonSendClick();

    // The pointers start as null so that ArrangeControls can recognise a form still being built by
    // testing ButtonSend, the last one assigned.
    QLabel* ReceptaLabel = nullptr;
    QLineEdit* Recepta = nullptr;
    QLabel* NumerLabel = nullptr;
    QLineEdit* Numer = nullptr;
    QLabel* DrugsLabel = nullptr;
    TStringGrid* Drugs = nullptr;
    QLabel* WartoscLabel = nullptr;
    QLineEdit* Wartosc = nullptr;
    QLabel* WartoscDoLimituLabel = nullptr;
    QLineEdit* WartoscDoLimitu = nullptr;
    QLabel* OplataDoLimituLabel = nullptr;
    QLineEdit* OplataDoLimitu = nullptr;
    QLabel* OplataLabel = nullptr;
    QLineEdit* Oplata = nullptr;
    QLabel* RefundacjaLabel = nullptr;
    QLineEdit* Refundacja = nullptr;
    QCheckBox* DrukujPacjenta = nullptr;
    QLineEdit* Pacjent = nullptr;
    QCheckBox* DrukujLekarza = nullptr;
    QLineEdit* Lekarz = nullptr;
    QCheckBox* DrukujRefundatora = nullptr;
    QLineEdit* Refundator = nullptr;
    QCheckBox* DrukujWojewodztwo = nullptr;
    QLineEdit* Wojewodztwo = nullptr;
    QPushButton* ButtonSend = nullptr;

protected:
    void ArrangeControls() override;
};
