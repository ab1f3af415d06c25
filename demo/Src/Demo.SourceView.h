#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

// The kinds of text the source highlighter tells apart.
enum THighlighterAttribute
{
    haComment,
    haDirective,
    haIdentifier,
    haReservedWord,
    haNumber,
    haFloat,
    haHexNumber,
    haString,
    haCharacter,
    haSymbol,
    haAssembler, // kept for the palette; C++ sources have none
    HighlighterAttributeCount
};

// Colours C++ source text by attribute; numbers, strings and characters are
// bold.
class TSourceHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit TSourceHighlighter(QTextDocument* document);

    QTextCharFormat Attribute(THighlighterAttribute attribute) const { return FFormats[attribute]; }
    void SetAttributeColours(THighlighterAttribute attribute, const QColor& foreground, const QColor& background);

protected:
    void highlightBlock(const QString& text) override;

private:
    std::array<QTextCharFormat, HighlighterAttributeCount> FFormats;
};

// The colours of a source viewer; see Demo::Styles.
struct TSourceViewerColours
{
    QColor Background;
    QColor Text;
    QColor SelectionBackground;
    QColor SelectionText;
    QColor ActiveLine;
    QColor GutterBackground;
    QColor GutterText;
    QColor GutterBorder;
};

// A read-only source view with line numbers in a gutter of a fixed number of
// digits and the caret's line marked.
class TSourceViewer : public QPlainTextEdit
{
    Q_OBJECT
public:
    TSourceViewer(int gutterDigits, QWidget* parent = nullptr);

    TSourceHighlighter* Highlighter() const { return FHighlighter; }
    const TSourceViewerColours& Colours() const { return FColours; }
    void SetColours(const TSourceViewerColours& colours);
    int GutterWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class TGutter;
    void PaintGutter(QPaintEvent* event);
    void MarkActiveLine();

    int FGutterDigits;
    TGutter* FGutter;
    TSourceHighlighter* FHighlighter;
    TSourceViewerColours FColours;
};
