/*
 * Keeps the pictures stored in the printer in one cache shared by the whole program and hands them
 * to the preview scaled to the paper's current width. Both loaders, for the caret line and for the
 * whole paper, go through EnsureGraphic, which first asks for the slot's state and checksum and
 * reads the picture only when the cached one no longer matches. A changed entry makes the paper
 * refresh. Lookup does not talk to the printer: it scales on demand from the cached raw picture
 * and returns an empty result for a slot with no entry.
 */
#include "Operations.Views.NonFiscalEditorGraphics.h"

#include "Common.Format.h"
#include "Device.Session.h"
#include "Img.DeviceGraphics.h"
#include "Img.Processing.h"
#include "Operations.Views.Busy.h"
#include "Translation.h"
#include "UI.PaperEditor.h"
#include "UI.ProgressWindow.h"

#include <QApplication>
#include <QCursor>

namespace Operations::Views::NonFiscalEditorGraphics {

TGraphicCache& Cache()
{
    static TGraphicCache cache;
    return cache;
}

// " 3 " gives 3, while an empty or non-numeric text gives -1. A text such as "-2" comes back as
// -2, so callers test for below 0 and not for -1 alone; the upper limit is checked in
// EnsureGraphic.
int GraphicIndex(const TPrintoutLine& line)
{
    bool ok = false;
    const int index = line.Text.trimmed().toInt(&ok);
    return ok ? index : -1;
}

} // namespace Operations::Views::NonFiscalEditorGraphics

namespace {

namespace G = Operations::Views::NonFiscalEditorGraphics;
namespace DG = Img::DeviceGraphics;

// The busy flag and the wait cursor of one read, undone also by an error.
class TReading
{
public:
    explicit TReading(bool& busy)
        : FBusy(busy)
    {
        FBusy = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TReading()
    {
        QApplication::restoreOverrideCursor();
        FBusy = false;
    }
    TReading(const TReading&) = delete;
    TReading& operator=(const TReading&) = delete;

private:
    bool& FBusy;
};

const char* const ProgressCaption = TRANSLATABLE("Grafiki z urządzenia");
const char* const ReadOneStatus = TRANSLATABLE("Odczyt grafiki o indeksie %d z urządzenia…");
const char* const ReadManyStatus = TRANSLATABLE("Odczyt grafiki %d z %d (indeks %d) z urządzenia…");
const char* const AbsentNote = TRANSLATABLE(" - NIEZAPROGRAMOWANA");

} // namespace

TEditorGraphics::TEditorGraphics(QWidget* owner, TPaperEditor* paper, TSessionGetter session)
    : FOwner(owner)
    , FPaper(paper)
    , FSession(std::move(session))
{
}

void TEditorGraphics::EnsureGraphic(int index, IProgressWindow* progress)
{
    TDeviceSession* session = FSession ? FSession() : nullptr;
    // A refused call leaves the cache as it was, so the preview goes on with what it already has.
    if (index < 0 || index > G::MaxGraphicIndex || !session || !session->IsOpen() || FGraphicsBusy)
        return;
    const TReading reading(FGraphicsBusy);
    QByteArray checksum;
    const int state = DG::GetGraphicSlotState(session, index, checksum);
    // An unknown state proves neither a picture nor an empty slot, so an existing entry is kept
    // and no new one is made.
    if (state == DG::SlotUnknown)
        return;
    G::TGraphicCache& cache = G::Cache();
    auto found = cache.find(index);
    const bool isNew = found == cache.end();
    // The new entry has neither a picture nor the absent mark; each path below has to fill it or
    // erase it.
    if (isNew)
        found = cache.emplace(index, std::make_unique<TDeviceGraphicEntry>()).first;
    TDeviceGraphicEntry& entry = *found->second;

    if (state == DG::SlotEmpty) {
        // The paper is refreshed only when the slot turns empty or is first found empty; repeated
        // calls for a known empty slot cost one query and no repaint.
        if (isNew || !entry.Absent) {
            entry.Absent = true;
            entry.Checksum = checksum;
            entry.Raw = QImage();
            entry.ScaledForWidth = -1;
            if (FPaper)
                FPaper->GraphicsChanged();
        }
        return;
    }
    // The checksum alone is not enough: an entry marked absent or holding a null picture is read
    // again even when the checksums agree.
    if (!isNew && !entry.Absent && entry.Checksum == checksum && !entry.Raw.isNull())
        return;
    try {
        QImage raw;
        const int result = DG::ReadGraphicSlot(session, index, raw, [progress](int done, int total) {
            if (progress)
                progress->SetProgress(done, total);
        });
        // The read reports its own result, and anything but SlotFilled makes the entry absent,
        // even though the state query before it did not say empty.
        entry.Absent = result != DG::SlotFilled;
        entry.Raw = entry.Absent ? QImage() : raw;
    } catch (...) {
        // Malformed answer, time-out or the user's Esc: the graphic is
        // forgotten, and the preview must not keep showing the old picture.
        cache.erase(index);
        if (FPaper)
            FPaper->GraphicsChanged();
        // The erase destroyed the object that entry refers to, so the function has to leave here
        // and not reach the assignments below.
        return;
    }
    // This checksum was taken before the read. If the slot is rewritten in between, the next query
    // brings a different one and the picture is read again.
    entry.Checksum = checksum;
    entry.ScaledForWidth = -1;
    if (FPaper)
        FPaper->GraphicsChanged();
}

std::unique_ptr<IProgressWindow> TEditorGraphics::MakeProgress(const QString& status) const
{
    return UI::ProgressWindow::CreateProgressWindow(FOwner, Translate(ProgressCaption), status, G::ProgressDelayMs);
}

void TEditorGraphics::EnsureCurrentLineGraphic()
{
    if (!FPaper || FPaper->CurrentKind() != plkGraphic)
        return;
    const QList<TPrintoutLine> lines = FPaper->GetLines();
    const int caret = FPaper->CaretLine();
    if (caret < 0 || caret >= lines.size())
        return;
    const int index = G::GraphicIndex(lines[caret]);
    if (index < 0)
        return;
    Operations::Views::Busy::RunBusy([this, index] {
        const std::unique_ptr<IProgressWindow> progress = MakeProgress(Common::Format(Translate(ReadOneStatus), index));
        EnsureGraphic(index, progress.get());
    });
}

void TEditorGraphics::LoadAllGraphics()
{
    if (!FPaper)
        return;
    // The indexes are collected before the first read, so edits made to the paper meanwhile do not
    // disturb the loop. An index used on two lines is listed twice, but the second pass normally
    // ends at the checksum comparison.
    QList<int> indexes;
    for (const TPrintoutLine& line : FPaper->GetLines()) {
        if (const int index = G::GraphicIndex(line); line.Kind == plkGraphic && index >= 0)
            indexes << index;
    }
    if (indexes.isEmpty())
        return;
    const std::unique_ptr<IProgressWindow> progress = MakeProgress(QString());
    const int count = int(indexes.size());
    for (int k = 0; k < count; ++k) {
        progress->SetStatus(count == 1 ? Common::Format(Translate(ReadOneStatus), indexes[k])
                                       : Common::Format(Translate(ReadManyStatus), k + 1, count, indexes[k]));
        EnsureGraphic(indexes[k], progress.get());
    }
}

void TEditorGraphics::Rescale(TDeviceGraphicEntry& entry) const
{
    const int paperWidth
        = Operations::Views::PrintoutRender::PaperWidthPixels(FPaper->LineCharCount(), FPaper->WideHD());
    const int dots = FPaper->CodeParams().DotsPerLine;
    // Set before the size check, so that an attempt without a usable result is not repeated at
    // each lookup for the same width.
    entry.ScaledForWidth = paperWidth;
    const QSize raw = entry.Raw.size();
    if (raw.width() <= 0 || raw.height() <= 0 || paperWidth <= 0 || dots <= 0) {
        entry.Scaled = QImage();
        return;
    }
    // Both sides use the ratio of paper pixels to printer dots, which keeps the proportions: 200 x
    // 100 dots on a paper 288 pixels wide with 576 dots per line become 100 x 50. The lower limit
    // of 1 keeps a very thin picture from vanishing.
    const int width = int(std::max<qint64>(Img::Processing::MulDiv(raw.width(), paperWidth, dots), 1));
    const int height = int(std::max<qint64>(Img::Processing::MulDiv(raw.height(), paperWidth, dots), 1));
    entry.Scaled = QImage(width, height, QImage::Format_RGB888);
    Img::Processing::ResampleBilinear(entry.Raw, entry.Scaled);
}

TPrintoutGraphicInfo TEditorGraphics::Lookup(int index)
{
    TPrintoutGraphicInfo info;
    const G::TGraphicCache& cache = G::Cache();
    const auto found = cache.find(index);
    if (found == cache.end() || !FPaper)
        return info;
    TDeviceGraphicEntry& entry = *found->second;
    if (!entry.Absent && entry.Raw.width() > 0) {
        const int paperWidth
            = Operations::Views::PrintoutRender::PaperWidthPixels(FPaper->LineCharCount(), FPaper->WideHD());
        // Scaling waits until the picture is asked for, so a change of zoom or line width costs
        // nothing for graphics that are not shown.
        if (entry.ScaledForWidth != paperWidth)
            Rescale(entry);
        if (entry.Scaled.width() > 0)
            info.Bitmap = entry.Scaled;
    } else {
        info.Note = Translate(AbsentNote);
    }
    return info;
}

bool TEditorGraphics::IsGraphicAbsent(int index) const
{
    // A slot with no entry gives false, so true means known to be empty and false does not promise
    // a picture.
    const G::TGraphicCache& cache = G::Cache();
    const auto found = cache.find(index);
    return found != cache.end() && found->second->Absent;
}
