/*
 * Turns a certificate file, PEM or DER, into hex text in a memo and uploads that text to the
 * printer as a series of commands. The memo is what gets sent: a confirmed path replaces its
 * content, but it can also be typed or pasted. FFileRefused carries the result of the last load to
 * the send, and FPemBlocks carries the number of PEM certificates to the size line. Each change of
 * the memo refreshes that line, which also decides where the memo starts.
 */
#include "Operations.Views.EReceiptCertificateUpload.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.h"
#include "Common.Exception.h"
#include "Common.Format.h"
#include "Device.Session.h"
#include "Frame.PathEdit.h"
#include "Operations.Views.Busy.h"
#include "Operations.Views.CertificateFile.h"
#include "Operations.Views.State.h"
#include "Protocol.Commands.EReceiptCertificates.h"
#include "Protocol.Commands.Online.h"
#include "Protocol.FrameCheck.h"
#include "Translation.h"
#include "UI.Language.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

using App::ExceptionGuard::Slot;
using namespace Protocol::Commands;

namespace {

const QString CertificateFileKey = QStringLiteral("CertificateFile");

TPathEditFrame* NewTrustedFileFrame(QWidget* parent)
{
    auto* frame = new TPathEditFrame(parent);
    frame->setObjectName(QStringLiteral("FCertificateFile"));
    frame->SetMode(pemFileOpen);
    frame->SetFilter(Translate(QStringLiteral(
        TRANSLATABLE("Certyfikaty (*.cer;*.crt;*.der;*.pem)|*.cer;*.crt;*.der;*.pem|Wszystkie pliki (*.*)|*.*"))));
    frame->SetDialogTitle(Translate(QStringLiteral(TRANSLATABLE("Wskaż plik certyfikatu"))));
    frame->resize(TDedicatedViewBase::DesignWidth - 2 * TDedicatedViewBase::Margin, 23);
    return frame;
}

} // namespace

TEReceiptCertificateUploadView::TEReceiptCertificateUploadView(QWidget* owner)
    : TDedicatedViewBase(owner, QStringLiteral(TRANSLATABLE("Wgranie certyfikatu zaufanego eParagonów")))
    , CertificateFileLabel(AddLabel(
          QStringLiteral("CertificateFileLabel"), QStringLiteral(TRANSLATABLE("Plik certyfikatu (DER albo PEM)"))))
    , FCertificateFile(NewTrustedFileFrame(this))
    , DataLabel(AddLabel(QStringLiteral("DataLabel"),
          QStringLiteral(TRANSLATABLE("Dane certyfikatu w postaci DER (zapis szesnastkowy)"))))
    , SizeInfo(AddLabel(QStringLiteral("SizeInfo"), QStringLiteral(TRANSLATABLE("Rozmiar: —"))))
    , Data(AddMemo(QStringLiteral("Data")))
    , Note(AddLabel(QStringLiteral("Note"),
          QStringLiteral(TRANSLATABLE("Urządzenie przechowuje najwyżej 5 certyfikatów zaufanych. Obowiązują one "
                                      "wyłącznie na połączeniach z serwerem eParagonów w protokole ORVANTA i nie "
                                      "zmieniają zaufania do serwerów Ministerstwa Finansów."))))
    , ButtonSend(AddButton(
          QStringLiteral("ButtonSend"), QStringLiteral(TRANSLATABLE("Wyślij")), QStringLiteral("fiscalprinterwrite")))
{
    CertificateFileLabel->resize(DesignWidth - 2 * Margin, CertificateFileLabel->height());
    SizeInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Note->setWordWrap(true);
    Data->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Data->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Loaded when the path is settled, not per keystroke of a path typed.
    connect(FCertificateFile, &TPathEditFrame::OnPathConfirm, this, Slot([this] { CertificateFileChanged(); }));
    connect(Data, &QPlainTextEdit::textChanged, this, Slot([this] { DataChange(); }));
    connect(ButtonSend, &QPushButton::clicked, this, Slot([this] { ButtonSendClick(); }));
    // The size text holds numbers, so the dictionary cannot turn it over.
    UI::Language::AddLanguageListener(this, [this] { UpdateSizeInfo(); });
    UpdateSizeInfo();
}

void TEReceiptCertificateUploadView::SaveState()
{
    TDedicatedViewBase::SaveState();
    StateStore().WriteString(StateSection(), CertificateFileKey, FCertificateFile->Path());
    // A snapshot keeps only data the send would take: a key typed or pasted
    // into the memo, or anything else refused, leaves it empty.
    QString refusal;
    // Uses the same stripping and validation as ButtonSendClick, so hex broken into lines is kept.
    // Only the stored lines are emptied; the memo on screen keeps its text.
    if (InSnapshot()
        && !EReceiptCertificates::ValidateCertificateHex(
            EReceiptCertificates::StripWhitespace(Data->toPlainText()), refusal))
        Operations::Views::State::EmptyLines(
            StateStore(), StateSection(), Operations::Views::State::ComponentKey(this, Data));
}

void TEReceiptCertificateUploadView::LoadState()
{
    TDedicatedViewBase::LoadState();
    // The current path serves as the default, so a state without this key changes nothing.
    const QString path = StateStore().ReadString(StateSection(), CertificateFileKey, FCertificateFile->Path());
    if (InSnapshot()) {
        {
            // Signals are blocked so that setting the path cannot load the file over the memo data
            // the base has just restored. The size line is therefore refreshed by hand afterwards.
            const QSignalBlocker detached(FCertificateFile);
            FCertificateFile->SetPath(path);
        }
        UpdateSizeInfo();
    } else if (path != FCertificateFile->Path()) {
        // Outside a snapshot the signals stay connected, so a confirmed path loads its file. An
        // unchanged path is not set again.
        FCertificateFile->SetPath(path);
    }
}

void TEReceiptCertificateUploadView::SetActionsEnabled(bool enabled)
{
    ButtonSend->setEnabled(enabled);
}

void TEReceiptCertificateUploadView::CertificateFileChanged()
{
    LoadCertificateFile();
}

// Returns false only for a file that was refused; an empty path empties the memo and counts as
// success. Both fields are reset at the start, so no result of an earlier load survives.
bool TEReceiptCertificateUploadView::LoadCertificateFile()
{
    FPemBlocks = 0;
    FFileRefused = false;
    const QString path = FCertificateFile->Path();
    // Whatever the path names, the data of the file before goes: nothing
    // stale stays ready to send. No path is no file and nothing to tell.
    if (path.isEmpty()) {
        Data->clear();
        UpdateSizeInfo();
        return true;
    }
    try {
        // Thrown inside the try, so a folder or a missing file takes the same way out as a read or
        // decoding error: memo emptied, refusal noted, one warning.
        if (!QFileInfo(path).isFile())
            throw EFOpenError(Translate(TRANSLATABLE("Pod tą ścieżką nie ma pliku.")));
        const QByteArray bytes = Operations::Views::CertificateFile::ReadCertificateFile(path);
        int blocks = 0;
        const QByteArray der = EReceiptCertificates::PEMToDER(bytes, blocks);
        // Set before the text, because setPlainText raises textChanged and the size line it
        // refreshes reads this count.
        FPemBlocks = blocks;
        Data->setPlainText(Online::BytesToHex(der));
    } catch (const Exception& error) {
        // The form is brought to its empty state before the warning is shown, so the former
        // certificate is not left standing behind the message.
        FPemBlocks = 0;
        FFileRefused = true;
        Data->clear();
        UpdateSizeInfo();
        TDialog::ShowWarning(Translate(TRANSLATABLE("Nie udało się wczytać certyfikatu z pliku:"))
            + QStringLiteral("\r\n") + path + QStringLiteral("\r\n\r\n") + error.Message());
        return false;
    }
    UpdateSizeInfo();
    return true;
}

void TEReceiptCertificateUploadView::UpdateSizeInfo()
{
    using namespace EReceiptCertificates;
    // Counted, not checked: the send checks.
    const QString hex = StripWhitespace(Data->toPlainText());
    QString text = Translate(TRANSLATABLE("Rozmiar: —"));
    if (!hex.isEmpty()) {
        text = Common::Format(Translate(TRANSLATABLE("Rozmiar: %d B (najwyżej %d), pakietów: %d")), HexByteCount(hex),
            MaxCertificateBytes, ChunkCount(hex));
        // With FPemBlocks at 3 the text ends in "plik PEM: 1. z 3 certyfikatów", telling the user
        // that the file held more than the memo shows.
        if (FPemBlocks > 1)
            text += QStringLiteral(" — ")
                + Common::Format(Translate(TRANSLATABLE("plik PEM: 1. z %d certyfikatów")), FPemBlocks);
    }
    SizeInfo->setText(text);
    // The place depends on the width of the text, so every new text is placed anew, even when the
    // view keeps its size.
    PlaceSizeInfo();
}

void TEReceiptCertificateUploadView::DataChange()
{
    UpdateSizeInfo();
}

// A refused file stops the send only when ConfirmPath returns true in this call. After an older
// refusal the user can still fill the memo by hand and send that; the validation below applies to
// it in the same way.
void TEReceiptCertificateUploadView::ButtonSendClick()
{
    using namespace EReceiptCertificates;
    // A path typed and not left yet is loaded first, so nothing of the file
    // before goes out; a path that loads nothing has been told already.
    if (FCertificateFile->ConfirmPath() && FFileRefused)
        return;
    const QString hex = StripWhitespace(Data->toPlainText());
    QString message;
    if (!ValidateCertificateHex(hex, message)) {
        TDialog::ShowWarning(message);
        return;
    }
    Operations::Views::Busy::RunBusyDisabling(ButtonSend, [&] {
        TDeviceSession& session = Device();
        const QList<QByteArray> commands = BuildUploadCommands(hex, session.OutputCodePage());
        // The whole series is checked before the first command goes out, so one that cannot be
        // framed does not leave the printer with part of a certificate.
        Protocol::FrameCheck::CheckAllFramable(commands);
        for (const QByteArray& command : commands)
            session.ExecuteChecked(command);
    });
}

void TEReceiptCertificateUploadView::PlaceSizeInfo()
{
    // Right-aligned with the memo on the data label's line where it fits
    // beside the label; else on a line of its own under the label (wrapped
    // where even that is too short), the memo lower by that much.
    constexpr int DataTop = 89;
    DataLabel->resize(DataLabel->sizeHint().width(), DataLabel->height());
    const int right = width() - Margin;
    const int needed = SizeInfo->fontMetrics().size(0, SizeInfo->text()).width();
    // With the label at x = Margin, 300 wide, and a text needing 150, both fit on one line from a
    // view width of 450 plus four margins.
    const bool beside = DataLabel->x() + DataLabel->width() + 2 * Margin + needed <= right;
    // At least 1, so that a very narrow view does not ask for the height at a zero or negative
    // width.
    const int room = qMax(1, right - Margin);
    // Has to be set before the height is asked for, since QLabel works out a height for a width
    // only with word wrap on.
    SizeInfo->setWordWrap(!beside && needed > room);
    if (beside) {
        SizeInfo->setGeometry(right - needed, DataLabel->y(), needed, DataLabel->height());
        StretchDownTo(Data, DataTop, Note->y());
        return;
    }
    const int shown = qMin(needed, room);
    const int height = SizeInfo->wordWrap() ? SizeInfo->heightForWidth(shown) : DataLabel->height();
    SizeInfo->setGeometry(right - shown, DataTop, shown, height);
    // Under the size line the gap the label has above the memo.
    const int gap = DataTop - (DataLabel->y() + DataLabel->height());
    // With the label at 72 and 15 high the gap is 89 - 87 = 2, so a size line of 15 puts the top
    // of the memo at 89 + 15 + 2 = 106.
    StretchDownTo(Data, SizeInfo->y() + height + gap, Note->y());
}

void TEReceiptCertificateUploadView::ArrangeControls()
{
    LayOutButtons({ ButtonSend });
    CertificateFileLabel->move(Margin, 24);
    FCertificateFile->setGeometry(Margin, CertificateFileLabel->y() + 18, qMax(0, width() - 2 * Margin), 23);
    DataLabel->move(Margin, 72);
    const int noteWidth = qMax(0, width() - 2 * Margin);
    // The note wraps, so its height follows from the width and must be known before the note can
    // be set above the button.
    const int noteHeight = Note->heightForWidth(noteWidth);
    Note->setGeometry(Margin, ButtonSend->y() - 8 - noteHeight, noteWidth, noteHeight);
    // Comes last, because it reads the position of the data label and stretches the memo down to
    // the note.
    PlaceSizeInfo();
}
