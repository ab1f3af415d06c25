#pragma once

#include "Protocol.CharSets.h"

#include <QObject>

class QLineEdit;

// Keeps an edit's text within a character rule: every key press and every
// change of the text, pastes included, is filtered at once. A child object
// of its edit, which frees it.
class TEditCharFilter : public QObject
{
    Q_OBJECT
public:
    TEditCharFilter(QLineEdit* edit, const TCharRule& rule);

    const TCharRule& Rule() const { return FRule; }
    // A limited rule also becomes the edit's maximum length.
    void SetRule(const TCharRule& rule);

    // Filters the whole text again, keeping the caret behind the same typed
    // characters.
    void Refilter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EditChange();

    QLineEdit* FEdit;
    TCharRule FRule;
    bool FBusy = false; // the filtered text is being written back
};

namespace UI::InputFilters {

// The hint of every edit whose text becomes a QR code (Polish; the form
// translation translates hints with the form).
extern const char* const QRCodeInputHint;

// The edit's filter with the rule set, made when the edit has none yet;
// nullptr for no edit. Call again whenever the rule changes.
TEditCharFilter* AttachCharFilter(QLineEdit* edit, const TCharRule& rule);

} // namespace UI::InputFilters
