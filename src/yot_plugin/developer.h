#pragma once

namespace Yot::Plugin {

/// Ends the developer session, if one is active: later events are dropped and the PC runtime library is unloaded.
void EndDeveloperModeSession();

}  // namespace Yot::Plugin
