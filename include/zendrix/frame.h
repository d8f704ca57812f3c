// The frame loop of the library's own mode.
//
// A frame is the runtime's from a wait that succeeds to its end. The engine gives each frame an index and passes it to
// the frame's wait, update, begin and end; -1 stands for the current frame: the highest index that zdx_Update3 has
// made current, 0 before any.
// The library keeps each frame in a slot of a ring, the index modulo 64. A frame is in flight, and owns its slot, while
// its wait is under way, while its wait has succeeded and it is not begun (until a later frame is begun), and while it
// is begun and no end of it has been tried. So an index may be any number, and the same one again once its frame has
// left flight, but each frame in flight needs an index of its own modulo 64:
//   - Indices that count up, or that differ so from the frame before (also ones that go back, as after a counter
//     restarted): the next frame may be waited for before this one is ended, as OpenXR allows. After indices go back,
//     the current frame stays the highest one until they pass it again. -1 and the queries of the current frame
//     (tracking.h, hands.h) never read another frame's state: while the current frame's slot holds another frame, they
//     answer as for a frame that nothing was tracked for (the resting pose, nothing tracked), and so do the queries of
//     any frame whose slot holds another one.
//   - The same index for every frame, or -1: one frame at a time. A wait for the next frame while this one is in flight
//     is refused with WrongState at once and never reaches the runtime (it still handles the runtime's events), while
//     this frame ends as usual, with its own views and display time. Until this frame leaves flight, an update of that
//     index is refused too, as it is for the frame that was refused. The engine ends this frame and waits again. The
//     same holds for an index 64 away from a frame in flight.
// The steps come in the order that the runtime counts: a begin uses a wait that no begin has used, and an end ends the
// frame that is begun. A begin while an earlier frame is begun and not ended discards that frame, as OpenXR does: it is
// not shown, and its end is refused. A frame whose begin failed, or whose end failed or handed the runtime nothing, is
// no longer in flight: its begin or end may be tried again, until the next wait into its slot gives it up (a new frame,
// with the settings of now) or a later begin passes or discards it. A wait that failed leaves nothing behind: the next
// wait of its index starts afresh. The steps may come from different threads, as zendrix.h says.
// While the session is not running (the headset is off or not ready) the calls succeed and do nothing, so the loop
// keeps going and frames resume by themselves. When the runtime stops the session, the frames in flight are ended
// first: meanwhile waits succeed without reaching the runtime, and the stop completes once no frame is in flight, or at
// the begin of a frame that such a wait made, which shows that the engine has moved on (a frame that the runtime still
// holds begun is then ended with no layers). A loss of the session meanwhile ends the wait, and the session is not
// ended. Frames of a session that has stopped, or that a frame call found lost, do nothing.
// When the runtime fails a call, the result is OperationFailed for a fault of its own, InvalidArgument for data that it
// refuses, and Failure otherwise. In the engine-OpenXR mode the frames are the engine's: the library's own wait and
// begins answer Failure without calling the runtime, and so do the older ends; zdx_EndFrame4 and zdx_EndFrame3 answer
// WrongState, as none of the library's begins succeeded.

#ifndef ZENDRIX_FRAME_H
#define ZENDRIX_FRAME_H

#include "layers.h"
#include "types.h"

ZDX_EXTERN_C_BEGIN

// Handles the runtime's events, then blocks until it is time to start the frame and learns its display time. Another
// thread's wait at the same time waits for this one. WrongState, without blocking or reaching the runtime: the frame in
// the same slot of the ring (the index modulo 64) is still in flight.
ZDX_API zdxResult zdx_WaitToBeginFrame(int32_t frameIndex);

// Reads all tracking for the frame's display time; call it after the frame's wait, and again for fresher poses.
// Before the wait the frame has no display time yet, and the poses are those of a fixed early time (a warning says
// so). zdxStateSource_Frame also makes the frame the current one, unless one of a higher index is current.
// zdxStateSource_Latest fills the latest state and then, unless `frameIndex` is 0, the frame's too. `time` is not
// used. WrongState: the slot of the frame holds another frame that is in flight, which keeps its tracking, or a wait of
// this index was refused while the frame in flight there keeps it; nothing is updated.
ZDX_API zdxResult zdx_Update3(zdxStateSource stateSource, int32_t frameIndex, double time);

// Opens the frame and makes the layers' textures ready to be rendered into. An end of the frame before, under way on
// another thread, reaches the runtime first. `frameArgument` is not used and may be null. Failure: the frame's wait
// failed. WrongState: the frame was never waited for, its wait is still under way, it is begun or ended already, or a
// later frame has been begun since its wait. After a failure of the runtime's the begin may be tried again, but not
// after a lost session or one that is not running.
ZDX_API zdxResult zdx_BeginFrame4(int32_t frameIndex, void* frameArgument);
ZDX_API zdxResult zdx_BeginFrame3(int32_t frameIndex);

// Hands the frame to the headset. `layerSubmits` holds `count` pointers to submits, from back to front.
// `frameArgument` is not used and may be null. WrongState, first: the frame that is begun is not this one: it was not
// begun, is ended already, or was replaced at the runtime by the begin of a later frame. InvalidArgument: no submits,
// or a submit (or its pointer) holds a value that the runtime may not be handed, or one whose composition layer, as
// computed from it or from a queued submit, the runtime would refuse. Such a submit is left out, and the frame is
// ended with the rest, and then counts as ended; when every submit is left out (or none is given), nothing reaches
// the runtime and the frame stays begun, so that the end may be tried again. A layer that shows nothing (of size 0) is
// left out without a refusal. OperationFailed: a submit names no layer. After any other failure the frame still counts
// as begun, and the end may be tried again, but for a lost session or one that is not running, which takes the frame
// with it. A frame that stays begun is no longer in flight: the next wait into its slot gives it up, and the next
// begin discards it.
ZDX_API zdxResult zdx_EndFrame4(int32_t frameIndex, const zdxLayerSubmit* const* layerSubmits, int32_t count,
                                void* frameArgument);
ZDX_API zdxResult zdx_EndFrame3(int32_t frameIndex, const zdxLayerSubmit* const* layerSubmits, int32_t count);

// As zdx_BeginFrame3 and zdx_EndFrame3, but WrongState unless zdx_SetupDistortionWindow3 has been called. Unlike
// them, where those answer WrongState for a step out of order, these leave the frame alone: a frame that
// zdx_WaitToBeginFrame was not called for (since the last begin of its index), or one begun or ended already, is
// neither begun nor ended again, is not shown, and both answer Success, whatever came before. Such an end leaves the
// frame that is begun, if any, to its own end.
ZDX_API zdxResult zdx_BeginFrame2(int32_t frameIndex);
ZDX_API zdxResult zdx_EndFrame2(int32_t frameIndex, const zdxLayerSubmit* const* layerSubmits, int32_t count);

// Whether zdx_BeginFrame2 succeeded.
ZDX_API zdxBool zdx_BeginFrame(int32_t frameIndex);

// Always Unsupported; foveation is set through layers.h.
ZDX_API zdxResult zdx_UpdateFoveation(uint32_t value);

ZDX_EXTERN_C_END

#endif  // ZENDRIX_FRAME_H
