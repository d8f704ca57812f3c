// Developer mode: telemetry from a tool in the engine's editor, reported through the PC runtime library.
//
// It works only while no compositor exists; pre-initializing or initializing the library ends a developer session. A
// null text counts as an empty one.

#ifndef ZENDRIX_DEVELOPER_H
#define ZENDRIX_DEVELOPER_H

#include "types.h"

ZDX_EXTERN_C_BEGIN

// In a host that is a known engine, 0 ends the developer session and any other `mode` starts one, unless it is active.
// Failure: a compositor exists, or the PC runtime library is missing or refused. In any other host this is
// zdx_SetDeveloperModeStrict.
ZDX_API zdxResult zdx_SetDeveloperMode(int32_t mode);

// Starts no session and has no effect. Succeeds with a compositor, and gives NotInitialized without one.
ZDX_API zdxResult zdx_SetDeveloperModeStrict(int32_t mode);

// Reports an event. Before the first developer session up to 100 events wait for it; after a session has ended, events
// are dropped. Dropping one is not a failure. Unsupported: a compositor exists.
ZDX_API zdxResult zdx_SendEvent2(const char* name, const char* param, const char* source);

// zdx_SendEvent2 without a source. Always gives Success, even when the event was refused.
ZDX_API zdxResult zdx_SendEvent(const char* name, const char* param);

// Attaches a pair to later events, replacing an earlier value, and to the waiting events that lack the key. Up to 30
// pairs are kept. Unsupported: a compositor exists.
ZDX_API zdxResult zdx_AddCustomMetadata(const char* key, const char* value);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_DEVELOPER_H
