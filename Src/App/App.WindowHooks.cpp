#include "App.WindowHooks.h"

namespace App::WindowHooks {

TOperationsWindowHook OperationsWindow;
TSettingsDialogHook SettingsDialog;
TDocumentWindows DocumentWindows;
TEditNonFiscalPrintoutHook EditNonFiscalPrintout;

} // namespace App::WindowHooks
