// What the thread sanitizer is not to see of the headset.
//
// A real runtime's locks are its own business: they order no two threads of the application that merely call it at
// the same time. The headset's lock would, if the sanitizer saw it, and every pair of the library's threads calls the
// headset all the time, so a lock missing in the library would go unnoticed. So the sanitizer sees neither the taking
// nor the giving back of the headset's lock, nor what a thread reads and writes while it holds it: that is the
// headset's own state, which the lock keeps consistent, and the records that the library hands in or gets back, which
// go unchecked there as inside a runtime built without the sanitizer. What the headset does meanwhile to synchronise
// with others, such as the graphics driver's threads, the sanitizer still sees. Without the sanitizer, all of this is
// nothing.
#pragma once

namespace Sim::Detail {

void BeginUnseenSync();
void EndUnseenSync();

// Around an operation of the lock's mutex or condition.
class UnseenSync {
public:
    UnseenSync() { BeginUnseenSync(); }
    ~UnseenSync() { EndUnseenSync(); }
    UnseenSync(const UnseenSync&) = delete;
    UnseenSync& operator=(const UnseenSync&) = delete;
};

// While the lock is held. Nested calls count: the sanitizer looks again after the last one ends.
void BeginUnseenAccesses();
void EndUnseenAccesses();

// Where OpenXR itself orders two calls, as a real runtime must: what a thread did before it called
// `HappensBefore(token)` comes before what another does after its call of `HappensAfter(token)`.
void HappensBefore(const void* token);
void HappensAfter(const void* token);

}  // namespace Sim::Detail
