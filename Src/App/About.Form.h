#pragma once

#include "UI.Modal.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The About window: the program's description, its version text and the
// CRC-32 of the program file (so that support can tell builds apart), the
// licence terms and the maker's notice.
class TAboutForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);

    QLabel* const Logo;
    QLabel* const NameLbl;
    QLabel* const VersionLabel;
    QLabel* const CRC32Label;
    QPlainTextEdit* const License;
    QLabel* const CopyrightLbl;
    QPushButton* const OK;
};

namespace About::Form {

// Creates, fills, shows modally and frees the About window.
void ShowAbout();

// Fills a created window for the program file: each licence line translated,
// the version text and the file's checksum put into their labels.
void FillAbout(TAboutForm& form, const QString& programFile);

} // namespace About::Form
