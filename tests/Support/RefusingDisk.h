#pragma once

#include "FileSizeLimit.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// A disk that refuses writes while a TRefusingDisk lives. In an ordinary run
// that is a file-size limit; in the run RunOnAFullDisk starts, whose
// temporary folder is a small file system of its own, it is that file
// system filled up, as a user's full disk is.
class TRefusingDisk
{
public:
    // Room for about `bytes` more, in whole pages on a file system.
    explicit TRefusingDisk(qint64 bytes);
    ~TRefusingDisk();
    TRefusingDisk(const TRefusingDisk&) = delete;
    TRefusingDisk& operator=(const TRefusingDisk&) = delete;

    // The system's text of the failure, as Qt reports it.
    static QString Reason();

private:
    std::optional<TFileSizeLimit> FLimit;
    QString FFiller;
};

// While it lives, the small file system that is the temporary folder of the
// run RunOnAReadOnlyDisk starts is mounted read-only, as a user's read-only
// disk is; its files themselves stay writable. Only in that run.
class TReadOnlyDisk
{
public:
    TReadOnlyDisk();
    ~TReadOnlyDisk();
    TReadOnlyDisk(const TReadOnlyDisk&) = delete;
    TReadOnlyDisk& operator=(const TReadOnlyDisk&) = delete;
};

namespace RefusingDisk {

// This run's temporary folder is the small file system.
bool OnAFullDisk();
// This run's temporary folder is the small file system TReadOnlyDisk makes
// read-only.
bool OnAReadOnlyDisk();

// Runs the tests `filter` names again in this program, in a mount namespace
// of their own with a small file system as their temporary folder. Fails the
// calling test with the run's output when they fail; skips it where the
// system gives no mount namespace, and in the run it starts.
void RunOnAFullDisk(const char* filter);
// The same for TReadOnlyDisk, without the right to write any file that the
// user who runs the tests has as root.
void RunOnAReadOnlyDisk(const char* filter);

} // namespace RefusingDisk
