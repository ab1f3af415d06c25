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
    void SetPath(const QString& path);

    void BrowseButtonClick();

    QLineEdit* const PathEdit;
    QPushButton* const BrowseButton;

Q_SIGNALS:
    // Whenever the edit's text changes, typed or set.
    void OnPathChange(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PathEditChange();

    TPathEditMode FMode = pemFileOpen;
    QString FFilter;
    QString FDefaultExt;
    QString FDialogTitle;
};
