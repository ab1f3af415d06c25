#pragma once

#include <QByteArray>

// The fields of a command the scripted printer got, each up to its
// terminator in turn; past the end every field is empty.
class TCommandFields
{
public:
    explicit TCommandFields(const QByteArray& data)
        : FData(data)
    {
    }

    QByteArray To(char delimiter)
    {
        const qsizetype end = FData.indexOf(delimiter, FPosition);
        const QByteArray field = FData.mid(FPosition, (end < 0 ? FData.size() : end) - FPosition);
        FPosition = end < 0 ? FData.size() : end + 1;
        return field;
    }

private:
    QByteArray FData;
    qsizetype FPosition = 0;
};
