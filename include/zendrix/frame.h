// The frame loop of the library's own mode.
//
// The engine numbers its frames, counting up from 0, and passes the same index to the wait, update, begin and end of
// a frame. While the session is not running (the headset is off or not ready) the calls succeed and do nothing, so
// the loop keeps going and frames resume by themselves. When the runtime fails a call, the result is OperationFailed
// for a fault of its own, InvalidArgument for data that it refuses, and Failure otherwise.

#ifndef ZENDRIX_FRAME_H
#define ZENDRIX_FRAME_H

#include "layers.h"
#include "types.h"

#endif  // ZENDRIX_FRAME_H
