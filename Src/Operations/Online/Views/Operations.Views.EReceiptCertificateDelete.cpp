/*
 * Deletes a trusted certificate from the printer by the fingerprint in the edit, which is the only
 * source the delete uses. Rows of the grid just copy their fingerprint into that edit. A send
 * normalizes and validates the text, runs the command and, after success, takes the certificate
 * out of the grid without reading the list again. A read replaces the content of the grid.
 */
#include "Operations.Views.EReceiptCertificateDelete.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Device.Session.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.EReceiptCertificateList.h"
#include "Protocol.CharSets.h"
#include "Protocol.Commands.EReceiptCertificates.h"
#include "Translation.h"
#include "UI.CertificateGrid.h"
#include "UI.InputFilters.h"
#include "UI.StringGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using App::ExceptionGuard::Slot;
using namespace Protocol::Commands;

TEReceiptCertificateDeleteView::TEReceiptCertificateDeleteView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Usunięcie certyfikatu zaufanego eParagonów")))
    , FingerprintLabel(AddLabel(QStringLiteral("FingerprintLabel"),
          QStringLiteral(TRANSLATABLE("Skrót SHA-256 certyfikatu do usunięcia (64 znaki szesnastkowe)"))))
    , Fingerprint(AddEdit(QStringLiteral("Fingerprint"), QString()))
    , ListLabel(AddLabel(QStringLiteral("ListLabel"),
          QStringLiteral(TRANSLATABLE(
              "Certyfikaty zaufane zapisane w urządzeniu (Odbierz) — kliknięcie wiersza przepisuje skrót"))))
    , Certificates(AddGrid(QStringLiteral("Certificates"), 2, UI::CertificateGrid::ColumnCount, 64))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Usuń")), QStringLiteral("fiscalprinterdelete")))
    , ButtonRead(AddButton(
          QStringLiteral("ButtonRead"), QStringLiteral(TRANSLATABLE("Odbierz")), QStringLiteral("fiscalprinterread")))
    , FGrid(new TCertificateGrid(Certificates))
{
    FingerprintLabel->resize(FingerprintLabel->sizeHint().width(), FingerprintLabel->height());
    ListLabel->resize(ListLabel->sizeHint().width(), ListLabel->height());
    // Upper-cased as typed; anything but digits, A to F and the separators
    // is dropped.
    UI::InputFilters::AttachCharFilter(
        Fingerprint, Protocol::CharSets::MakeCharRule(QStringLiteral("0123456789ABCDEF: -"), true, 0, false));
    // Both signals are needed. Moving through the rows by keyboard raises only currentCellChanged,
    // while a click on the row that is already current raises only cellClicked, which lets the
    // user copy its fingerprint again after changing the edit.
    connect(Certificates, &QTableWidget::cellClicked, this, Slot([this] { CertificatesClick(); }));
    connect(Certificates, &QTableWidget::currentCellChanged, this,
        Slot([this](int row, int, int, int) { CertificatesSelectCell(row); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    connect(ButtonRead, &QPushButton::clicked, this, Slot([this] { ButtonReadClick(); }));
}

QPushButton* TEReceiptCertificateDeleteView::PrimaryButton() const
{
    return ButtonSend;
}

void TEReceiptCertificateDeleteView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
    ButtonRead->setEnabled(enabled);
}

void TEReceiptCertificateDeleteView::SelectRow(int row)
{
    // A row without a certificate leaves the edit as it is, so a typed fingerprint is not lost.
    TEReceiptCertificate certificate;
    if (FGrid->TryGetCertificate(row, certificate))
        Fingerprint->setText(certificate.Fingerprint);
}

void TEReceiptCertificateDeleteView::CertificatesClick()
{
    SelectRow(Certificates->currentRow());
}

void TEReceiptCertificateDeleteView::CertificatesSelectCell(int row)
{
    // Filling the grid can move the current cell; without this check a read could overwrite a
    // fingerprint the user has typed.
    if (!FGrid->Filling())
        SelectRow(row);
}

void TEReceiptCertificateDeleteView::ButtonReadClick()
{
    QList<TEReceiptCertificate> certificates;
    const bool read = Operations::Views::Busy::RunBusyDisabling(
        ButtonRead, [&] { certificates = Operations::Views::EReceiptCertificateList::ReadCertificates(Device()); });
    // After a failed read the grid keeps its former rows.
    if (read)
        FGrid->Fill(certificates);
}

void TEReceiptCertificateDeleteView::ButtonSendClick()
{
    // The input filter lets separators through, so the text is normalized before its length can be
    // judged: 32 pairs joined by ":" are 95 characters but hold 64 digits.
    const QString fingerprint = EReceiptCertificates::NormalizeFingerprint(Fingerprint->text());
    QString message;
    if (!EReceiptCertificates::ValidateFingerprint(fingerprint, message)) {
        TDialog::ShowWarning(message);
        return;
    }
    // Shows the user the exact form that goes into the command. It stays in the edit when the
    // delete fails, ready for another try.
    Fingerprint->setText(fingerprint);
    const bool deleted = Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        session.ExecuteChecked(EReceiptCertificates::BuildDeleteCommand(fingerprint, session.OutputCodePage()));
    });
    if (!deleted)
        return;
    // The edit is cleared last: should the removal move the current row and copy another
    // fingerprint, the edit still ends up empty.
    FGrid->RemoveFingerprint(fingerprint);
    Fingerprint->clear();
}

void TEReceiptCertificateDeleteView::ArrangeControls()
{
    LayOutButtons({ ButtonSend, ButtonRead });
    LayOutRow(24, { Fingerprint }, { FingerprintLabel });
    FingerprintLabel->resize(FingerprintLabel->sizeHint().width(), FingerprintLabel->height());
    ListLabel->move(Margin, 72);
    StretchDownTo(Certificates, 89, ButtonSend->y());
    // Comes after the stretch, so the columns are fitted to the new size of the grid.
    FGrid->FitColumns();
}
