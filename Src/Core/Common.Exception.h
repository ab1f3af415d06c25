#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The common base of every exception the system raises. The class name is a
// fixed string (the handler logs it), never taken from type information.
class Exception : public std::exception
{
public:
    explicit Exception(QString message);

    const QString& Message() const noexcept { return FMessage; }
    virtual const char* ClassName() const noexcept { return "Exception"; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// Declares an exception class that only carries its message.
#define PELMAR_DECLARE_EXCEPTION(Name, Base)                                   \
    class Name : public Base                                                   \
    {                                                                          \
    public:                                                                    \
        using Base::Base;                                                      \
        const char* ClassName() const noexcept override { return #Name; }      \
    };

// The user stopped a running action; the handler logs it without a dialog.
PELMAR_DECLARE_EXCEPTION(EAbort, Exception)

// A text that does not convert to the wanted value (a number, say).
PELMAR_DECLARE_EXCEPTION(EConvertError, Exception)

// A file that cannot be created or opened for writing.
PELMAR_DECLARE_EXCEPTION(EFCreateError, Exception)

// A file that cannot be opened or read.
PELMAR_DECLARE_EXCEPTION(EFOpenError, Exception)
