#pragma once

#include "Documents.DocumentWindow.h"
#include "Documents.GeneratorModel.h"

#include <functional>
#include <random>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

// The document window that exercises a printer with a series of generated
// receipts: an item table and the generation settings, kept in ".pgr"
// files. The main window keeps the action that opens it hidden.
class TReceiptGeneratorDocument : public TDocumentWindow
{
    Q_OBJECT
public:
    TReceiptGeneratorDocument(TDeviceSession& session, QWidget* owner = nullptr);

    void DocNew() override;
    void DocSend() override;
    void DocDatabaseTest() override;

    // The random series; seeded from the clock when the window is made.
    void SetSeed(std::mt19937::result_type seed) { FRandom.seed(seed); }

    TGeneratorDocument Document() const;
    void SetDocument(const TGeneratorDocument& document);
    // The table and every setting back to its default (the random-name
    // characters kept, the cash-information dialect 0).
    void Reset();
    void UpdateControls();

    // The context menu's commands.
    void ImportReceipt();
    void CheckNames();
    void ChooseResultsFile();

    // The pause between receipts; sleeps by default.
    static std::function<void(int seconds)> PauseHook;

    QTabWidget* PageControl;
    QComboBox* SectionCO;
    QLabel* SecBegLb;
    QLineEdit* SecBegEd;
    QLabel* SecEndLb;
    QLineEdit* SecEndEd;
    QLineEdit* ItemsEd;
    QComboBox* BillLinesCO;
    QLineEdit* LinesEd;
    QComboBox* QuantitiesCO;
    QLineEdit* QuantityEd;
    QLineEdit* ReceiptsEd;
    QComboBox* FrequencyCO;
    QLineEdit* FrequencyEd;
    QLabel* FrequencyLb;
    QLabel* ProgressLb;
    QProgressBar* ProgressPb;
    QComboBox* DailyReportCO;
    QLabel* ReceiptCountLb;
    QLineEdit* ReceiptCountEd;
    QCheckBox* CashInfoCB;
    QCheckBox* ENQStatusCB;
    QCheckBox* DLEStatusCB;
    QComboBox* FstRqProtocolCO;
    QCheckBox* CheckCalculationCB;
    QComboBox* RandomNamesCO;
    QLabel* RandomNameMinLengthLb;
    QLineEdit* RandomNameMinLengthEd;
    QLabel* RandomNameMaxLengthLb;
    QLineEdit* RandomNameMaxLengthEd;
    QLabel* RandomNameCharactersLb;
    QLineEdit* RandomNameCharactersED;
    QCheckBox* SaveToFileCB;
    QLineEdit* FilenameEd;
    QPushButton* FilenameBtn;
    QCheckBox* PharmacyChb;
    TStringGrid* BaseGridSG;

protected:
    void ReadDocumentFile(const QString& fileName) override;
    void WriteDocumentFile(const QString& fileName) override;

private:
    void Generate(const TGeneratorDocument& document);
    void ShowProgress(int done, int total);
    // A results file named by a loaded document is written only once the
    // user has said yes to its full path here; false when he says no.
    bool ConfirmResultsFile(const TGeneratorSettings& settings);

    std::mt19937 FRandom;
    // The results file name came from a loaded document, not from the user.
    bool FResultsNameFromFile = false;
};
