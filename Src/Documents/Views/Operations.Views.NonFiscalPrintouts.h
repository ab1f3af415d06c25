#pragma once

#include "Documents.NonFiscalPrintoutsFile.h"
#include "Operations.Views.h"
#include "Protocol.Commands.NonFiscalPrintouts.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
class QStringListModel;
class QTabWidget;
class TNonFiscalLinesGrid;

// Composes one non-fiscal printout of any catalogued type: type and header
// variant, options, up to 254 lines of seven texts and eleven attributes, and
// the footer; sends it as "$w" packets, keeps it in ".dwn" files, exports it
// as XML and remembers it in the view's state, the lines' arguments with
// their edge blanks escaped.
//
// The printout and header id edits follow their lists and the lists follow
// the edits, through the edits' text changes: restoring the state, reading
// a file and filling the view from an older recording out of sight all
// select the type's row (and its header list) before the header id comes.
class TNonFiscalPrintoutsView : public TOperationView
{
    Q_OBJECT
public:
    explicit TNonFiscalPrintoutsView(QWidget* owner = nullptr);
    ~TNonFiscalPrintoutsView() override;

    QString ClassName() const override { return QStringLiteral("TNonFiscalPrintoutsView"); }

    void SaveState() override;
    void AfterLoadState() override;
    // The send button only.
    void SetActionsEnabled(bool enabled) override;

    void ButtonSendClick();
    void ClearGridButtonClick();
    void SaveButtonClick();
    void LoadButtonClick();
    void XmlButtonClick();

    // The printout as the form holds it: ids as typed, lines from the rows
    // with a valid number, attributes as ticked.
    TNonFiscalPrintout PrintoutFromForm() const;

    // What a ".dwn" file and the XML export take from the form, and the form
    // filled from a file's content.
    Documents::NonFiscalPrintoutsFile::TPrintoutsFileContent FileContent() const;
    void ApplyFileContent(const Documents::NonFiscalPrintoutsFile::TPrintoutsFileContent& content);

    // The file actions without their dialogs; errors are shown in a box.
    void SaveToFile(const QString& fileName);
    void LoadFromFile(const QString& fileName);
    void ExportXml(const QString& fileName);

    const QList<TNonFiscalPrintoutType>& Types() const { return FTypes; }

    QLabel* const Title;
    QCheckBox* const SendHeader;
    QCheckBox* const SendLines;
    QCheckBox* const SendFooter;
    QTabWidget* const Pages;
    QWidget* const TabHeader;
    QWidget* const TabLines;
    QWidget* const TabFooter;
    QLabel* const PrintoutIdLabel;
    QLineEdit* const PrintoutId;
    QLabel* const PrintoutLabel;
    QListWidget* const Printout;
    QLabel* const HeaderIdLabel;
    QLineEdit* const HeaderId;
    QLabel* const HeaderLabel;
    // A plain list view: the header texts are what the printer prints, so
    // the translation of forms must not touch them.
    QListView* const Header;
    QLabel* const OptionsLabel;
    QListWidget* const Options;
    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QCheckBox* const UseTransactionId;
    QLineEdit* const TransactionId;
    TNonFiscalLinesGrid* const Lines;
    QLabel* const SystemNumberLabel;
    QLineEdit* const SystemNumber;
    QLabel* const AdditionalLine1Label;
    QLineEdit* const AdditionalLine1;
    QLabel* const AdditionalLine2Label;
    QLineEdit* const AdditionalLine2;
    QLabel* const AdditionalLine3Label;
    QLineEdit* const AdditionalLine3;
    QCheckBox* const IndependentFooter;
    QPushButton* const ClearGridButton;
    QPushButton* const LoadButton;
    QPushButton* const SaveButton;
    QPushButton* const XmlButton;
    QPushButton* const ButtonSend;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillPrintoutItems();
    void SelectPrintoutRow(int row);
    void PrintoutIdChanged();
    void HeaderRowChanged(int row);
    void HeaderIdChanged();
    int HeaderCount() const;
    int HeaderRow() const;
    void SetHeaderRow(int row);
    void ApplyTransactionIdEnabling();
    void UpdateClearButton();
    void LayoutHeaderTab();
    void LanguageChanged();

    QList<TNonFiscalPrintoutType> FTypes;
    QStringListModel* FHeaderTexts;
    bool FUpdating = false;
    QString FFileName; // the last ".dwn" file
    QString FXmlFileName;
};
