#pragma once

// The automatic check for new versions and its setting, Aktualizacje /
// SprawdzajAutomatycznie. Without an update channel a check does nothing.
namespace Update::Service {

bool CheckAutomatically();
void SetCheckAutomatically(bool value);

// The main window's start-up call: asks for a check when the setting holds;
// without the channel that check starts no thread, reads no file and shows
// no message.
void StartAutomaticCheck();

} // namespace Update::Service
