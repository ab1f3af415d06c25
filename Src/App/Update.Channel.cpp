/*
 * Answers with a constant false, reading no setting and keeping no state.
 */
#include "Update.Channel.h"

namespace Update::Channel {

bool IsAvailable()
{
    return false;
}

} // namespace Update::Channel
