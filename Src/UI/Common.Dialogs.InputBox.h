#pragma once

#include "Common.Exception.h"
#include "UI.Modal.h"

class QLabel;
class QLineEdit;
class QPushButton;

enum class TInputType
{
    Text,
    Value,
};

PELMAR_DECLARE_EXCEPTION(ENotInteger, Exception)
PELMAR_DECLARE_EXCEPTION(ETooSmall, Exception)
PELMAR_DECLARE_EXCEPTION(ETooLarge, Exception)

// A text or integer input. An integer is checked when the form closes with
// OK; a refused one keeps the form open with a warning.
class TInputBoxForm : public TModalForm
{
    Q_OBJECT
public:
    explicit TInputBoxForm(QWidget* parent = nullptr);

    QString Prompt() const;
    void SetPrompt(const QString& prompt);
    QString Text() const;
    void SetText(const QString& text);
    // 0: no limit.
    int MaxLength() const;
    void SetMaxLength(int maxLength);
    // Raises ENotInteger, ETooSmall or ETooLarge for a text that does not
    // pass.
    qint32 Value() const;
    void SetValue(qint32 value);
    qint32 MinValue() const { return FMinValue; }
    void SetMinValue(qint32 value) { FMinValue = value; }
    qint32 MaxValue() const { return FMaxValue; }
    void SetMaxValue(qint32 value) { FMaxValue = value; }
    TInputType InputType() const { return FInputType; }

    void done(int result) override;

    QLabel* const InputLabel;
    QLineEdit* const Input;
    QPushButton* const OK;
    QPushButton* const Cancel;

private:
    enum class TValueCheck
    {
        Passed,
        NotInteger,
        TooSmall,
        TooLarge,
    };
    TValueCheck CheckValue(qint32& value) const;

    TInputType FInputType = TInputType::Text;
    qint32 FMinValue = 0;
    qint32 FMaxValue = 0;
};
