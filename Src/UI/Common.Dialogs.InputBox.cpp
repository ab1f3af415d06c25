/*
 * Builds a fixed-size modal form whose single input line takes either free text or an integer.
 * SetText and SetValue choose the mode, and the last one called counts. Value and done share one
 * check of the number: Value turns a refusal into an exception, done into a warning that stops the
 * closing.
 */
#include "Common.Dialogs.InputBox.h"

#include "Common.Dialogs.h"
#include "Common.Format.h"
#include "Translation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const char* const NotIntegerText = TRANSLATABLE("%s nie jest liczbą całkowitą");
const char* const TooSmallText = TRANSLATABLE("Liczba nie może być mniejsza od %d");
const char* const TooLargeText = TRANSLATABLE("Liczba nie może być większa od %d");

// QLineEdit's own limit; it stands for "no limit".
constexpr int UnlimitedLength = 32767;

} // namespace

TInputBoxForm::TInputBoxForm(QWidget* parent)
    : TModalForm(parent)
    , InputLabel(new QLabel(this))
    , Input(new QLineEdit(this))
    , OK(new QPushButton(this))
    , Cancel(new QPushButton(this))
{
    InputLabel->setObjectName(QStringLiteral("InputLabel"));
    Input->setObjectName(QStringLiteral("Input"));
    OK->setObjectName(QStringLiteral("OK"));
    Cancel->setObjectName(QStringLiteral("Cancel"));
    InputLabel->setGeometry(8, 6, 370, 16);
    InputLabel->setBuddy(Input);
    Input->setGeometry(8, 24, 370, 23);
    // The button row is centred in the width of 384: 86 + 103 + 6 + 103 + 86.
    OK->setGeometry(86, 57, 103, 42);
    Cancel->setGeometry(195, 57, 103, 42);
    OK->setText(QStringLiteral("OK"));
    Cancel->setText(QStringLiteral("Anuluj"));
    SetButtonResult(OK, UI::Modal::mrOk, true, false);
    SetButtonResult(Cancel, UI::Modal::mrCancel, false, true);
    setFixedSize(384, 107);
    Input->setFocus();
}

QString TInputBoxForm::Prompt() const
{
    return InputLabel->text();
}

void TInputBoxForm::SetPrompt(const QString& prompt)
{
    InputLabel->setText(prompt);
}

QString TInputBoxForm::Text() const
{
    return Input->text();
}

void TInputBoxForm::SetText(const QString& text)
{
    Input->setText(text);
    FInputType = TInputType::Text;
}

int TInputBoxForm::MaxLength() const
{
    return Input->maxLength() == UnlimitedLength ? 0 : Input->maxLength();
}

// Zero and negative lengths both lift the limit, and MaxLength then reports 0. Text already in the
// field is cut to a shorter limit: "abcdef" becomes "abcd" at 4.
void TInputBoxForm::SetMaxLength(int maxLength)
{
    Input->setMaxLength(maxLength > 0 ? maxLength : UnlimitedLength);
}

// Both bounds are inclusive and start at 0, so only 0 passes until a range is set. With 1 to 10, "
// 10 " passes, "0" is too small and "11" too large.
TInputBoxForm::TValueCheck TInputBoxForm::CheckValue(qint32& value) const
{
    bool isNumber = false;
    value = Input->text().trimmed().toInt(&isNumber);
    // Must come before the range tests: a failed conversion leaves 0, which may lie within the
    // range. Empty text and numbers beyond 32 bits, such as "3000000000", end here too.
    if (!isNumber)
        return TValueCheck::NotInteger;
    if (value < FMinValue)
        return TValueCheck::TooSmall;
    if (value > FMaxValue)
        return TValueCheck::TooLarge;
    return TValueCheck::Passed;
}

qint32 TInputBoxForm::Value() const
{
    qint32 value = 0;
    switch (CheckValue(value)) {
    case TValueCheck::NotInteger:
        throw ENotInteger(Common::Format(NotIntegerText, Input->text()));
    case TValueCheck::TooSmall:
        throw ETooSmall(Common::Format(TooSmallText, FMinValue));
    case TValueCheck::TooLarge:
        throw ETooLarge(Common::Format(TooLargeText, FMaxValue));
    case TValueCheck::Passed:
        break;
    }
    return value;
}

// The range is not tested here; a value outside it is shown and refused later.
void TInputBoxForm::SetValue(qint32 value)
{
    Input->setText(QString::number(value));
    FInputType = TInputType::Value;
}

void TInputBoxForm::done(int result)
{
    // Cancelling and text mode skip the check, so a bad number never blocks Cancel.
    if (result == UI::Modal::mrOk && FInputType == TInputType::Value) {
        // Each pattern is looked up before its value goes in, so the warning
        // reads in the current language.
        using Common::Dialogs::DialogText;
        qint32 value = 0;
        QString warning;
        switch (CheckValue(value)) {
        case TValueCheck::NotInteger:
            warning = Common::Format(DialogText(NotIntegerText), Input->text());
            break;
        case TValueCheck::TooSmall:
            warning = Common::Format(DialogText(TooSmallText), FMinValue);
            break;
        case TValueCheck::TooLarge:
            warning = Common::Format(DialogText(TooLargeText), FMaxValue);
            break;
        case TValueCheck::Passed:
            break;
        }
        if (!warning.isEmpty()) {
            TDialog::ShowWarning(warning);
            // The base class is not called, so the form stays open with the text as typed.
            return;
        }
    }
    TModalForm::done(result);
}
