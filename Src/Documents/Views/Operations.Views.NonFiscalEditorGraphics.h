#pragma once

#include "Operations.Views.PrintoutRender.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class IProgressWindow;
class QWidget;
class TDeviceSession;
class TPaperEditor;

// One graphic of the printer as the editor keeps it.
struct TDeviceGraphicEntry
{
    QImage Raw; // as read (RGB888); null when none
    QImage Scaled; // Raw in preview pixels for the paper of ScaledForWidth
    QByteArray Checksum; // the slot's checksum when the entry was last brought up to date
    bool Absent = false; // the slot holds no graphic
    int ScaledForWidth = -1; // -1: scale again
};

// The graphics stored in the printer, read for the free-form editor's
// preview. Reads take seconds, so one cache serves the whole program run and
// a slot is read again only when its checksum changes.
namespace Operations::Views::NonFiscalEditorGraphics {

constexpr int MaxGraphicIndex = 5;
constexpr int ProgressDelayMs = 400;

using TGraphicCache = std::map<int, std::unique_ptr<TDeviceGraphicEntry>>;
// Made on first use, freed when the program ends.
TGraphicCache& Cache();

} // namespace Operations::Views::NonFiscalEditorGraphics

// The editor view's side of the cache: its session, its paper and the flag
// that keeps a second read from starting while one runs (a paper change or a
// repaint during the read's waits).
class TEditorGraphics
{
public:
    using TSessionGetter = std::function<TDeviceSession*()>;

    // owner: what the progress window is shown over.
    TEditorGraphics(QWidget* owner, TPaperEditor* paper, TSessionGetter session);

    // Brings the index's entry up to date with the printer; read errors drop
    // the entry and are not shown.
    void EnsureGraphic(int index, IProgressWindow* progress);
    // The caret line's graphic, through the busy runner, with a progress
    // window.
    void EnsureCurrentLineGraphic();
    // Every graphic line's index in line order, under one progress window.
    void LoadAllGraphics();
    // The paper editor's lookup.
    TPrintoutGraphicInfo Lookup(int index);
    bool IsGraphicAbsent(int index) const;
    bool GraphicsBusy() const { return FGraphicsBusy; }

private:
    void Rescale(TDeviceGraphicEntry& entry) const;
    std::unique_ptr<IProgressWindow> MakeProgress(const QString& status) const;

    QPointer<QWidget> FOwner;
    QPointer<TPaperEditor> FPaper;
    TSessionGetter FSession;
    bool FGraphicsBusy = false;
};

namespace Operations::Views::NonFiscalEditorGraphics {

// The graphic index of a line: its trimmed text as an integer, -1 when it is
// none.
int GraphicIndex(const TPrintoutLine& line);

} // namespace Operations::Views::NonFiscalEditorGraphics
