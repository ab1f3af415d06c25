#pragma once

#include "UI.Modal.h"

class QPushButton;
class QTextDocument;
class QTextEdit;

// A read-only rich text with one OK button.
class TRTFViewerForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TRTFViewerForm(QWidget* parent = nullptr);

    // Rich text format is shown formatted, anything else as plain text.
    void SetContent(const QString& text);

    QPushButton* const OK;
    QTextEdit* const RTF;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

namespace Common::Dialogs::RTFViewer {

// Whether the text begins as rich text format ("{\rtf").
bool IsRichText(const QString& text);

// Replaces the document's content with the rich text: paragraphs, line
// breaks and tabs, bold, italic, underline, font size and paragraph
// alignment. Tables, pictures, fields and other destinations are left out;
// 8-bit escapes are read in Windows-1250, the East-European code page.
void LoadRichText(QTextDocument& document, const QString& rtf);

} // namespace Common::Dialogs::RTFViewer
