#pragma once

#include "Operations.Views.DedicatedBase.h"

#include <QStringList>

// Asks the printer's e-document database how many e-documents of a protocol
// and state it holds, or lists their JPK identifiers, and shows the answers
// as lines.
class TEReceiptDatabaseView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // Mode indexes.
    static constexpr int CountMode = 0;
    // A list ends after this many items, without a closing line.
    static constexpr int MaxListItems = 100000;

    explicit TEReceiptDatabaseView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEReceiptDatabaseView"); }

    void SetActionsEnabled(bool enabled) override;

    // The count, or the list item by item. The list runs to its end without
    // pumping events or a cancel, each query bounded by the link's read
    // time-out. The lines collected replace the memo also when the read
    // fails.
    void ButtonReadClick();

    QComboBox* const Mode;
    QComboBox* const Protocol;
    QLabel* const StateLabel;
    QComboBox* const State;
    QLabel* const DataLabel;
    QPlainTextEdit* const Data;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;

private:
    void ReadCount(TDeviceSession& session, int protocolIndex, int stateIndex, QStringList& lines) const;
    void ReadList(TDeviceSession& session, int protocolIndex, int stateIndex, QStringList& lines) const;
    // "Protokół: " and the protocol's item, "Status e-dokumentu: " and the
    // state's; an answered index that names no item adds no line.
    void AddIndexLines(int protocolIndex, int stateIndex, QStringList& lines) const;
};
