#pragma once

#include "Common.Windows1250.h"

#include <gtest/gtest.h>
#include <QByteArray>
#include <QFile>
#include <QString>

// Whole files as the tests read and write them.
namespace TestFiles {

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    file.write(bytes);
}

// A traffic log's text: the logs are written in Windows-1250.
inline QString ReadLog(const QString& path)
{
    return Common::Windows1250::Decode(ReadFile(path));
}

} // namespace TestFiles
