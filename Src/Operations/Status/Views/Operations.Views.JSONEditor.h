#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>

// Colours JSON text token by token: attribute names (strings before ":"),
// reserved words, numbers, string values, symbols and blanks. Numbers,
// blanks and values are bold.
class TJSONHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    enum TAttribute
    {
        AttributeName,
        ReservedWord,
        Number,
        StringValue,
        Symbol,
        Space,
        AttributeCount
    };

    explicit TJSONHighlighter(QTextDocument* document);

    QTextCharFormat Format(TAttribute attribute) const { return FFormats[attribute]; }
    // The colours take effect with the next rehighlight().
    void SetForeground(TAttribute attribute, const QColor& color);
    // Every attribute's background.
    void SetBackground(const QColor& color);

protected:
    void highlightBlock(const QString& text) override;

private:
    std::array<QTextCharFormat, AttributeCount> FFormats;
};

// The read-only viewer of JSON data: the system's fixed-pitch font at 10
// points, no line wrap, no line numbers, the line of the cursor marked in
// its own colour, and a highlighter of its own.
class TJSONEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit TJSONEditor(QWidget* parent = nullptr);

    TJSONHighlighter* Highlighter() const { return FHighlighter; }
    QColor ActiveLineColor() const { return FActiveLineColor; }
    void SetActiveLineColor(const QColor& color);

private:
    void MarkActiveLine();

    TJSONHighlighter* FHighlighter;
    QColor FActiveLineColor;
};
