// What the exported functions share between calls. None of it is destroyed at process exit, when the runtime may
// already be gone; unloading the library ends it in order.
#pragma once

#include <zendrix/types.h>

#include <atomic>

namespace Yot::Util {
class Compositor;
class CompositorOpenXR;
struct StartupArguments;
}  // namespace Yot::Util

namespace Yot::Plugin {

// None of these is cleared by a shutdown.
extern std::atomic<bool> g_preinitialized;
extern std::atomic<bool> g_distortionWindow;
extern std::atomic<bool> g_mirrorTexture;
extern std::atomic<bool> g_frameBegun;

/// Null before initialization and after shutdown.
Util::Compositor* GetCompositor();
Util::CompositorOpenXR* GetCompositorOpenXR();

/// Creates the compositor. On success it replaces any earlier one.
zdxResult StartCompositor(const Util::StartupArguments& arguments);
/// False when there was none.
bool StopCompositor();

void MarkPreinitialized();

/// For whoever makes something that must be ended if the engine unloads the library without doing so.
void CleanUpOnUnload();

}  // namespace Yot::Plugin
