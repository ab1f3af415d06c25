#pragma once

#include "Operations.Views.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDeviceSession;

// What the record-by-record read views share: the bold title, the read-only
// memo of the lines read with its label, the copy and read buttons at the
// bottom right. Only the read button follows the connection and busy state.
// Such a read sends tens of thousands of requests when captured without an
// answer, so these views refuse to be recorded.
class TRecordReadView : public TOperationView
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 443;
    static constexpr int DesignHeight = 273;
    static constexpr int Margin = 8;
    static constexpr int ButtonWidth = 96;
    static constexpr int ButtonHeight = 40;

    TRecordReadView(QWidget* owner, const QString& title);

    void SetActionsEnabled(bool enabled) override;
    bool Recordable(QString& reason) const override;
    // The memo's lines, each ended by CR LF, to the clipboard.
    void ButtonCopyClick();

    QLabel* const Title;
    QLabel* const DataMemoLabel;
    QPlainTextEdit* const DataMemo;
    QPushButton* const ButtonCopy;
    QPushButton* const ButtonRead;

protected:
    // The reason the recorder shows; Polish, translated when shown.
    virtual QString RecordRefusal() const = 0;

    QLabel* AddLabel(const QString& name, const QString& caption, int left, int top);
    // The memo's label at top, the memo below it.
    void PlaceMemo(int top);
    // The memo's content replaced at once by the lines and, after a read
    // stopped by its limit, the limit line; copying needs a line read.
    void ShowRead(const QStringList& lines, bool limitReached, int limit);

    // The session, or an error when the view has none.
    TDeviceSession& Device() const;

    void resizeEvent(QResizeEvent* event) override;

private:
    // The title, memo and buttons fitted to the view's size; not virtual, so
    // the constructors can place them too.
    void ArrangeControls();
};
