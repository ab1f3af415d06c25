#pragma once

#include "Operations.Views.Generic.h"

#include <QByteArray>

// Sends one fixed command. Its state section is the same for every
// operation: it has no input to keep.
class TSimpleCommandView : public TGenericView
{
    Q_OBJECT
public:
    explicit TSimpleCommandView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TSimpleCommandView"); }
    QString StateSection() const override;

    void Configure(const QString& title, const QByteArray& command, bool raw);
    void ButtonSendClick();

    QPushButton* const ButtonSend;

private:
    QByteArray FCommand;
    bool FRaw = false;
};
