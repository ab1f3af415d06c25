#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

// The diagnostics console: open and close the link by hand, ask the DLE, ENQ
// and SUB statuses, read the version in either dialect, and watch a
// time-stamped log of everything the session writes and reads while the
// console is open. A tool window owned by the main window; it takes the
// session's log callback for its lifetime.
class TMainForm : public QWidget
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    QWidget* const TopPanel;
    QPushButton* const OpenBtn;
    QPushButton* const CloseBtn;
    QPushButton* const DleBtn;
    QPushButton* const EnqBtn;
    QPushButton* const SubBtn;
    QComboBox* const DialectCombo;
    QPushButton* const VersionBtn;
    QWidget* const BottomBar;
    QCheckBox* const ClearLogChk;
    QPlainTextEdit* const Log;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AppendLine(const QString& line);
    void OpenClick();
    void CloseClick();
    void DleClick();
    void EnqClick();
    void SubClick();
    void VersionClick();

    quint64 FBusyListener = 0;
};
