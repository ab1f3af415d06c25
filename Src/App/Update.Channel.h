#pragma once

// The program's channel for new versions. This program has none: the
// actions and settings that depend on it stay hidden.
namespace Update::Channel {

// Always false.
bool IsAvailable();

} // namespace Update::Channel
