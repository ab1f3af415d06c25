#include "Frame.PathEdit.h"

#include "Translation.h"
#include "UI.FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace UI::FileDialogs;

namespace {

// The folder a browse dialog starts in: the typed folder itself, or the
// folder of the typed file; empty when there is none or it does not exist.
QString StartFolder(const QString& text, TPathEditMode mode)
{
    QString folder = text.trimmed();
    if (mode != pemFolder) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        folder = slash < 0 ? QString() : slash == 0 ? QStringLiteral("/") : folder.left(slash);
    }
    if (folder.isEmpty() || !QDir(folder).exists())
        return {};
    return folder;
}

} // namespace

TPathEditFrame::TPathEditFrame(QWidget* owner)
    : QWidget(owner)
    , PathEdit(new QLineEdit(this))
    , BrowseButton(new QPushButton(QStringLiteral("..."), this))
    , FDialogTitle(QString::fromUtf8(TRANSLATABLE("Wskaż plik")))
{
    PathEdit->setObjectName(QStringLiteral("PathEdit"));
    BrowseButton->setObjectName(QStringLiteral("BrowseButton"));
    PathEdit->setGeometry(0, 0, 370, 23);
    BrowseButton->setGeometry(374, 0, 26, 23);
    resize(400, 24);
    connect(PathEdit, &QLineEdit::textChanged, this, &TPathEditFrame::PathEditChange);
    // Enter confirms even an unchanged path (to load a file again); leaving
    // the edit only a changed one. Enter comes first, so it is not doubled.
    connect(PathEdit, &QLineEdit::returnPressed, this, &TPathEditFrame::Confirm);
    connect(PathEdit, &QLineEdit::editingFinished, this, &TPathEditFrame::ConfirmPath);
    connect(BrowseButton, &QPushButton::clicked, this, &TPathEditFrame::BrowseButtonClick);
}

QString TPathEditFrame::Path() const
{
    return PathEdit->text();
}

void TPathEditFrame::SetPath(const QString& path)
{
    PathEdit->setText(path);
    Confirm();
}

bool TPathEditFrame::ConfirmPath()
{
    if (PathEdit->text() == FConfirmedPath)
        return false;
    Confirm();
    return true;
}

void TPathEditFrame::Confirm()
{
    FConfirmedPath = PathEdit->text();
    Q_EMIT OnPathConfirm(this);
}

void TPathEditFrame::PathEditChange()
{
    Q_EMIT OnPathChange(this);
}

QSize TPathEditFrame::sizeHint() const
{
    return QSize(minimumSizeHint().width(), qMax(minimumSizeHint().height(), 24));
}

QSize TPathEditFrame::minimumSizeHint() const
{
    return QSize(PathEdit->minimumSizeHint().width() + 4 + BrowseButton->width(),
        qMax(PathEdit->height(), BrowseButton->height()));
}

void TPathEditFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int buttonWidth = BrowseButton->width();
    BrowseButton->setGeometry(width() - buttonWidth, 0, buttonWidth, PathEdit->height());
    PathEdit->resize(qMax(1, BrowseButton->x() - 4), PathEdit->height());
}

void TPathEditFrame::BrowseButtonClick()
{
    // Titles and filters are set in Polish by the views; both are looked up
    // here, so an already translated one stays as it is.
    const QString title = Translate(FDialogTitle);
    std::unique_ptr<QFileDialog> dialog;
    switch (FMode) {
    case pemFileSave:
        dialog = CreateFileDialog(TFileDialogKind::Save, title);
        dialog->setDefaultSuffix(FDefaultExt.startsWith(QLatin1Char('.')) ? FDefaultExt.mid(1) : FDefaultExt);
        AddFileTypes(*dialog, Translate(FFilter));
        break;
    case pemFileOpen:
        dialog = CreateFileDialog(TFileDialogKind::Open, title);
        AddFileTypes(*dialog, Translate(FFilter));
        break;
    case pemFolder:
        dialog = CreateFileDialog(TFileDialogKind::Folder, title);
        break;
    }
    const QString startFolder = StartFolder(PathEdit->text(), FMode);
    if (!startFolder.isEmpty())
        dialog->setDirectory(startFolder);
    if (!RunFileDialog(*dialog))
        return;
    const QStringList chosen = dialog->selectedFiles();
    if (!chosen.isEmpty())
        SetPath(chosen.first());
}
