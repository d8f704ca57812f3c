// Developer mode: telemetry from a tool in the engine's editor, reported through the PC runtime library.
//
// It works only while no compositor exists; pre-initializing or initializing the library ends a developer session. A
// null text counts as an empty one.

#ifndef ZENDRIX_DEVELOPER_H
#define ZENDRIX_DEVELOPER_H

#include "types.h"

#endif  // ZENDRIX_DEVELOPER_H
