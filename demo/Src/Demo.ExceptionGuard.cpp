#include "Demo.ExceptionGuard.h"

#include "Common.Dialogs.h"
#include "Common.Exception.h"

#include <QtDebug>

namespace Demo::ExceptionGuard {

void HandleException(std::exception_ptr error) noexcept
{
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        message = e.Message();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error.");
    }
    try {
        TDialog::ShowError(QStringLiteral("ZelkFiscalPrinterLibDemo"), message);
    } catch (...) {
        qCritical().noquote() << message;
    }
}

void Run(const std::function<void()>& action) noexcept
{
    try {
        action();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

} // namespace Demo::ExceptionGuard
