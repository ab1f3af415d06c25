/*
 * Reads the printer's trusted certificates into a grid, shows their number and copies them as
 * text. The exchange and the parsing sit in a free function, which the delete view calls as well.
 * A read fills the grid and then updates the count, while copying works from what the grid already
 * holds. The last count is remembered so that its text can be rebuilt when the language changes.
 */
#include "Operations.Views.EReceiptCertificateList.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"
#include "UI.CertificateGrid.h"
#include "UI.Language.h"
#include "UI.StringGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>

using App::ExceptionGuard::Slot;

namespace Operations::Views::EReceiptCertificateList {

QList<TEReceiptCertificate> ReadCertificates(TDeviceSession& session)
{
    using namespace Protocol::Commands::EReceiptCertificates;
    // The request and the parser belong together; the session supplies the answer and also the
    // code page for reading it.
    return ParseCertificateList(session.SendAndReceive(ListRequest, true, true), session.InputCodePage());
}

} // namespace Operations::Views::EReceiptCertificateList

TEReceiptCertificateListView::TEReceiptCertificateListView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Lista certyfikatów zaufanych eParagonów")))
    , DataLabel(AddLabel(
          QStringLiteral("DataLabel"), QStringLiteral(TRANSLATABLE("Certyfikaty zaufane zapisane w urządzeniu"))))
    , CopyButton(AddButton(QStringLiteral("CopyButton"), QString(), QStringLiteral("fiscalprintercopy")))
    , Certificates(AddGrid(QStringLiteral("Certificates"), 2, UI::CertificateGrid::ColumnCount, 64))
    , CountInfo(AddLabel(QStringLiteral("CountInfo"), QString()))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
    , FGrid(new TCertificateGrid(Certificates))
{
    DataLabel->resize(DataLabel->sizeHint().width(), DataLabel->height());
    CountInfo->resize(DesignWidth - 2 * Margin, CountInfo->height());
    // ArrangeControls puts this button at the top right, so it is marked as not anchored to the
    // bottom.
    CopyButton->setProperty("AnchorBottom", false);
    CopyButton->resize(40, 40);
    CopyButton->setToolTip(Translate(QStringLiteral(TRANSLATABLE("Kopiuj do schowka"))));
    connect(CopyButton, &QPushButton::clicked, this, Slot([this] { CopyButtonClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
    // The count holds numbers, so the dictionary cannot turn it over.
    UI::Language::AddLanguageListener(this, [this] { ShowCount(FShownCount); });
    // -1 means that nothing has been read yet and shows a dash. It differs from 0, which is a list
    // that was read and found empty.
    ShowCount(-1);
}

void TEReceiptCertificateListView::SetActionsEnabled(bool enabled)
{
    ButtonRead->setEnabled(enabled);
}

void TEReceiptCertificateListView::ShowCount(int count)
{
    // Stored before the text is built, because the language listener calls back with this value to
    // make the same text in the new language.
    FShownCount = count;
    CountInfo->setText(count < 0 ? Translate(TRANSLATABLE("Liczba certyfikatów: —"))
                                 : Common::Format(Translate(TRANSLATABLE("Liczba certyfikatów: %d z %d")), count,
                                     Protocol::Commands::EReceiptCertificates::MaxCertificates));
}

void TEReceiptCertificateListView::CopyButtonClick()
{
    // Checked first, so that an empty list does not replace what the clipboard holds.
    if (FGrid->Certificates().isEmpty()) {
        TDialog::ShowInfo(QStringLiteral(TRANSLATABLE("Lista jest pusta — najpierw Odbierz.")));
        return;
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(FGrid->AsText());
}

void TEReceiptCertificateListView::ButtonReadClick()
{
    QList<TEReceiptCertificate> certificates;
    const bool read = Operations::Views::Busy::RunBusyDisabling(
        ButtonRead, [&] { certificates = Operations::Views::EReceiptCertificateList::ReadCertificates(Device()); });
    // Grid and count change together or not at all: a failed read leaves both as the last good one
    // set them.
    if (!read)
        return;
    FGrid->Fill(certificates);
    ShowCount(int(certificates.size()));
}

void TEReceiptCertificateListView::ArrangeControls()
{
    LayOutButtons({ ButtonRead });
    const int right = width() - Margin;
    // The view is laid out from both ends. The button spans 20 to 60 with its height of 40, and
    // the label's lower edge lines up with 60. The count sits 8 above ButtonRead, so LayOutButtons
    // has to run first, and the grid takes the space left between them.
    CopyButton->move(right - CopyButton->width(), 20);
    const int bottom = CopyButton->y() + CopyButton->height();
    DataLabel->move(Margin, bottom - DataLabel->height());
    CountInfo->setGeometry(
        Margin, ButtonRead->y() - 8 - CountInfo->height(), qMax(0, width() - 2 * Margin), CountInfo->height());
    StretchDownTo(Certificates, bottom + Margin, CountInfo->y());
    FGrid->FitColumns();
}
