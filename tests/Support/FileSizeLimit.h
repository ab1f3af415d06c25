#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

// While it lives, no file of the process may grow past the limit: a write
// beyond it fails with EFBIG, as a full disk refuses one with ENOSPC, and
// the signal that would end the process is ignored. The old limit and
// signal action come back when it goes, so no other test is affected. Test
// output written meanwhile to a file could be cut: check after it goes.
class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(qint64 bytes)
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        FSignalSaved = sigaction(SIGXFSZ, &ignore, &FSignal) == 0;
        FLimitSaved = getrlimit(RLIMIT_FSIZE, &FLimit) == 0;
        rlimit limit = FLimit;
        limit.rlim_cur = rlim_t(bytes);
        EXPECT_TRUE(FSignalSaved && FLimitSaved && setrlimit(RLIMIT_FSIZE, &limit) == 0)
            << "the file-size limit cannot be set";
    }
    ~TFileSizeLimit()
    {
        if (FLimitSaved) {
            EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &FLimit), 0);
        }
        if (FSignalSaved)
            sigaction(SIGXFSZ, &FSignal, nullptr);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

    // The system's text of the failure, as Qt reports it.
    static QString Reason() { return qt_error_string(EFBIG); }

private:
    rlimit FLimit {};
    struct sigaction FSignal = {};
    bool FLimitSaved = false;
    bool FSignalSaved = false;
};
