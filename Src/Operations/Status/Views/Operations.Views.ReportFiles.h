#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The files the report views write: saves chosen by the user, the report
// picture the program cannot show, and the e-document picture handed to the
// desktop's viewer. Each is written whole or not at all; a failure raises
// EFileWriteError naming the file and the reason.
namespace Operations::Views::ReportFiles {

// The picture in the format ("png", "jpg", "bmp").
void WriteImage(const QString& fileName, const QImage& image, const char* format);

// A folder of the user's own (mode 0700) for the program's run, removed at
// its end; raises EFCreateError when none can be made.
QString PrivateTemporaryFolder();

// Writes a new file in the folder under the name, or else under
// "<base> (n)<extension>" with the smallest n from 1 that is free when the
// file is created: never replacing a file or following a link; returns its
// full name.
QString WriteNewFile(const QString& folder, const QString& base, const QString& extension, const QByteArray& data);

} // namespace Operations::Views::ReportFiles
