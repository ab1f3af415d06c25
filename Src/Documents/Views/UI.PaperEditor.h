#pragma once

#include "Operations.Views.PrintoutRender.h"
#include "Protocol.CharSets.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// A strip of paper that shows a free-form printout line by line as the
// printer prints it, and edits it in place: caret, keys, mouse and
// clipboard. It holds no device logic; its owner sets the paper, the
// printer's code parameters and the graphic lookup. Put it in a scroll area:
// it sizes itself to its content.
class TPaperEditor : public QWidget
{
    Q_OBJECT

public:
    explicit TPaperEditor(QWidget* parent = nullptr);
    ~TPaperEditor() override;

    // The warning beep of a refused key; tests replace it.
    using TBeepHook = std::function<void()>;
    static TBeepHook SetBeepHook(TBeepHook hook);

    int LineCount() const { return int(FLines.size()); }
    int CaretLine() const { return FCaretLine; }
    int CaretCol() const { return FCaretCol; }
    int LineCharCount() const { return FLineCharCount; }
    bool WideHD() const { return FWideHD; }
    int Zoom() const { return FZoom; }
    // Below 1 gives 1, above 2 gives 3.
    void SetZoom(int zoom);
    const TPrintoutGraphicLookup& GraphicLookup() const { return FGraphicLookup; }
    void SetGraphicLookup(TPrintoutGraphicLookup lookup);
    const TPrintoutCodeParams& CodeParams() const { return FCodeParams; }
    void SetCodeParams(const TPrintoutCodeParams& params);

    // A count below 8 gives 8.
    void SetPaper(int charCount, bool wideHD);
    QList<TPrintoutLine> GetLines() const;
    // Fires no Changed: the owner loads, the user has not edited.
    void SetLines(const QList<TPrintoutLine>& lines);
    // The lines as drawn and sent: each text cut to its line's capacity.
    QList<TPrintoutLine> GetPrintableLines() const;

    TNonFiscalLineAttrs CurrentAttrs() const;
    TPrintoutLineKind CurrentKind() const;
    void SetCurrentAttrs(const TNonFiscalLineAttrs& attrs);
    void InsertLine(TPrintoutLineKind kind);
    bool CanChangeCurrentLineKind() const;
    void ChangeCurrentLineKind(TPrintoutLineKind kind);
    void DeleteCurrentLine();
    void MoveCurrentLine(int delta);
    void ClearPaper();
    // The owner calls it when device graphics arrive.
    void GraphicsChanged();

    int ContentWidth() const;
    int ContentHeight() const;
    bool CaretBounds(int& top, int& height) const;

    // The most characters a line's text may hold.
    int Capacity(const TPrintoutLine& line) const;
    // Where line i starts and the line at a vertical position, in pixels of
    // the control.
    int LineTop(int index) const;
    int LineAtY(int y) const;
    // Whether the caret is in its visible phase.
    bool CaretOn() const { return FCaretOn; }

Q_SIGNALS:
    // Content or size changed.
    void Changed();
    void CaretMoved();
    // Pasted text was changed to fit the line.
    void ContentFiltered(const TFilterOutcome& outcome);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TPrintoutLine EffectiveLine(int index) const;
    TPrintoutGraphicInfo GraphicInfo(const TPrintoutLine& line) const;
    TCharRule CharRule(const TPrintoutLine& line) const;
    bool ValidCaretLine() const;
    int EffectiveLength(int index) const;
    void PlaceCaret(int line, int column);
    void ClampCaret();
    void ContentChanged();
    void CaretChanged();
    void Beep();
    void InsertTextLineBelowForTyping();
    void Backspace();
    void Enter();
    void VerticalMove(int delta);
    void TypeCharacter(QChar c);
    void Paste();
    void Copy();

    std::vector<TPrintoutLine> FLines;
    mutable std::vector<int> FHeights; // zoom-1 heights, cleared by every content change
    int FLineCharCount = 44;
    bool FWideHD = false;
    int FCaretLine = 0;
    int FCaretCol = 0;
    int FCaretColWanted = 0;
    bool FCaretOn = false;
    QTimer FBlink;
    int FZoom = 1;
    TPrintoutGraphicLookup FGraphicLookup;
    TPrintoutCodeParams FCodeParams;
    QImage FWork;
    // Line pictures at the current zoom by what they show, so that a
    // keystroke redraws only the line it changed.
    QHash<QString, QImage> FPictures;
    qint64 FPictureBytes = 0;
    void ClearPictures();
    const QImage& LinePicture(const TPrintoutLine& line, int caret, const TPrintoutGraphicInfo& graphic);
};
