/*
 * Declares a form whose controls are public pointers, null until the constructor fills them. State
 * flows one way, from the check boxes to the edits through CheckBoxClick, and ButtonSendClick then
 * reads all of it to build the command.
 */
#pragma once

#include "Operations.Views.SalesView.h"

// The evaluation (pricing) of one drug on a pharmacy printer. Each of the
// five amount lines that a box can leave out has its edit enabled only while
// the box is checked; a disabled edit is still sent.
class TDrugEvaluationView : public TSalesView
{
    Q_OBJECT
public:
    explicit TDrugEvaluationView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TDrugEvaluationView"); }

    void SetActionsEnabled(bool enabled) override;
    // Matches the edits to the restored boxes, since a load that leaves a box unchanged emits no
    // signal.
    void AfterLoadState() override;

    // Sets all five edits at once, whichever box was toggled, so it can be called at any time
    // after construction.
    void CheckBoxClick();
    void ButtonSendClick();

    // The null initialisers matter: ArrangeControls tests ButtonSend and would otherwise read an
    // indeterminate pointer.
    QLabel* NazwaLabel = nullptr;
    QLineEdit* Nazwa = nullptr;
    QLabel* PostacDawkaLabel = nullptr;
    QLineEdit* PostacDawka = nullptr;
    QLabel* OpakowanieLabel = nullptr;
    QLineEdit* Opakowanie = nullptr;
    QLabel* OplataLabel = nullptr;
    QLineEdit* Oplata = nullptr;
    QLabel* IloscLabel = nullptr;
    QLineEdit* Ilosc = nullptr;
    QLabel* CenaLabel = nullptr;
    QLineEdit* Cena = nullptr;
    QLabel* PTULabel = nullptr;
    QLineEdit* PTU = nullptr;
    QLabel* VATLabel = nullptr;
    QLineEdit* VAT = nullptr;
    QLabel* WartoscLabel = nullptr;
    QLineEdit* Wartosc = nullptr;
    QLabel* PlatneLabel = nullptr;
    QLineEdit* Platne = nullptr;
    QLabel* KasaNrLabel = nullptr;
    QLineEdit* KasaNr = nullptr;
    QLabel* WydalLabel = nullptr;
    QLineEdit* Wydal = nullptr;
    QLabel* DataLabel = nullptr;
    QLineEdit* Data = nullptr;
    QLabel* ReceptaLabel = nullptr;
    QLineEdit* Recepta = nullptr;
    QLabel* PacjentLabel = nullptr;
    QLineEdit* Pacjent = nullptr;
    QLabel* LekarzLabel = nullptr;
    QLineEdit* Lekarz = nullptr;
    // From here to Refundacja each box is the caption of the edit declared after it, which
    // therefore has no label.
    QCheckBox* NieDrukujLimit = nullptr;
    QLineEdit* Limit = nullptr;
    QCheckBox* NieDrukujPonadLimit = nullptr;
    QLineEdit* PonadLimit = nullptr;
    QCheckBox* NieDrukujOplataPodst = nullptr;
    QLineEdit* OplataPodst = nullptr;
    QCheckBox* NieDrukujDoplata = nullptr;
    QLineEdit* Doplata = nullptr;
    QCheckBox* NieDrukujRefundacja = nullptr;
    QLineEdit* Refundacja = nullptr;
    QLabel* RefundacjaOpisLabel = nullptr;
    QLineEdit* RefundacjaOpis = nullptr;
    QLabel* RefundatorLabel = nullptr;
    QLineEdit* Refundator = nullptr;
    QLabel* WojewodztwoLabel = nullptr;
    QLineEdit* Wojewodztwo = nullptr;
    QLabel* IloscLekospisLabel = nullptr;
    QLineEdit* IloscLekospis = nullptr;
    QLabel* TrybPracyObcinaczaLabel = nullptr;
    QComboBox* TrybPracyObcinacza = nullptr;
    // Must stay the last control created, as its being set tells ArrangeControls that the rest
    // exist.
    QPushButton* ButtonSend = nullptr;

protected:
    void ArrangeControls() override;
};
