#pragma once

#include "Operations.Views.DeviceForm.h"

#include <QByteArray>
#include <QStringList>

// What both ends of the application-state exchange share: the function and
// transaction type lists, the amount and the data (at most 128 characters,
// lines joined with CR LF), the decoded answer and the two buttons, which
// follow both the chosen function and the last SetActionsEnabled. Codes are
// read from the chosen items' texts ("1 - Płatnicza" gives 1).
class TApplicationControlView : public TDeviceFormView
{
    Q_OBJECT
public:
    static constexpr int MaxDataLength = 128;

    void AfterLoadState() override;
    void SetActionsEnabled(bool enabled) override;

    void ButtonSendClick();
    // The answer replaces what ResponseData showed; a failed read leaves it
    // empty.
    void ButtonReadClick();

    // The data as the command carries it.
    QString DataText() const;

    QLabel* const FunctionTypeLabel;
    QComboBox* const FunctionType;
    QLabel* const TransactionTypeLabel;
    QComboBox* const TransactionType;
    QLabel* const TransactionAmountLabel;
    QLineEdit* const TransactionAmount;
    QLabel* const TransactionDataLabel;
    QPlainTextEdit* const TransactionData;
    QLabel* const ResponseDataLabel;
    QPlainTextEdit* const ResponseData;
    QPushButton* const ButtonRead;
    QPushButton* const ButtonSend;

protected:
    TApplicationControlView(QWidget* owner, const QString& title, const QStringList& functions);

    // The command of both buttons, from the form.
    virtual QByteArray BuildCommand(int codePage) const = 0;
    virtual QStringList DecodeAnswer(const QString& answer) const = 0;
    // Which buttons the chosen function offers.
    virtual bool FunctionReads(int functionIndex) const = 0;
    // Places the rows from their tops; the memos take the view's width and
    // ResponseData reaches down to 8 pixels above the buttons.
    virtual void ArrangeControls() = 0;
    void UpdateButtons();

    // The first character of the chosen item's text.
    static QString CodeOf(const QComboBox* combo);
    // A label and a drop-down list (no typing) that ArrangeControls lays out.
    QLabel* AddRowLabel(const QString& name, const QString& caption);
    QComboBox* AddRowList(const QString& name, const QStringList& items);
    // The labels at top, their controls 17 pixels below, spread across the
    // view's width.
    void LayOutRow(int top, const QList<QWidget*>& controls, const QList<QWidget*>& labels);
    void PlaceMemos(int dataTop);

    void resizeEvent(QResizeEvent* event) override;

private:
    void LimitData();

    bool FActionsEnabled = true;
};
