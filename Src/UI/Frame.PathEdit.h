#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

enum TPathEditMode
{
    pemFileOpen,
    pemFileSave,
    pemFolder,
};

// An edit for a file or folder path with a "..." button that browses for it.
class TPathEditFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TPathEditFrame(QWidget* owner = nullptr);

    TPathEditMode Mode() const { return FMode; }
    void SetMode(TPathEditMode mode) { FMode = mode; }
    // File types for the file modes ("name|mask|..."), Polish; empty for none.
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& filter) { FFilter = filter; }
    // Used in pemFileSave only.
    const QString& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& defaultExt) { FDefaultExt = defaultExt; }
    const QString& DialogTitle() const { return FDialogTitle; }
    void SetDialogTitle(const QString& title) { FDialogTitle = title; }
    QString Path() const;
    // Sets the path as chosen: OnPathChange when the text changes, then
    // OnPathConfirm.
    void SetPath(const QString& path);
    // OnPathConfirm for a typed path not yet confirmed; whether there was
    // one.
    bool ConfirmPath();

    void BrowseButtonClick();

    // In a layout: as high as its design, never lower than its edit and
    // button (which keep their height), and as wide as a layout wants.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QLineEdit* const PathEdit;
    QPushButton* const BrowseButton;

Q_SIGNALS:
    // Whenever the edit's text changes, typed or set.
    void OnPathChange(QObject* sender);
    // When a path is settled, never per keystroke: chosen in the browse
    // dialog, set by SetPath, or typed and confirmed with Enter or by
    // leaving the edit with a text other than the last confirmed one.
    void OnPathConfirm(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PathEditChange();
    void Confirm();

    QString FConfirmedPath;

    TPathEditMode FMode = pemFileOpen;
    QString FFilter;
    QString FDefaultExt;
    QString FDialogTitle;
};
