/*
 * Defines the shared window hooks, each empty until it is assigned.
 */
#include "App.WindowHooks.h"

namespace App::WindowHooks {

TOperationsWindowHook OperationsWindow;
TSettingsDialogHook SettingsDialog;
TDocumentWindows DocumentWindows;

} // namespace App::WindowHooks
