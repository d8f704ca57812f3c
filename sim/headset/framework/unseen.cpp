/*
 * Passes the marks around the headset's lock on to the thread sanitizer when the build uses it,
 * and otherwise defines them as empty functions. Marks for synchronisation go straight through,
 * while those for accesses are counted per thread.
 */
#include "sim/headset/framework/unseen.h"

#if defined(__SANITIZE_THREAD__)
// GCC announces the sanitizer with a macro, Clang through __has_feature. That is asked in a nested
// #if, because a compiler without it could not parse the call.
#define SIM_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SIM_THREAD_SANITIZER 1
#endif
#endif

#ifdef SIM_THREAD_SANITIZER

// The sanitizer's annotation interface.
extern "C" {
void AnnotateIgnoreSyncBegin(const char* file, int line);
void AnnotateIgnoreSyncEnd(const char* file, int line);
void AnnotateIgnoreReadsBegin(const char* file, int line);
void AnnotateIgnoreReadsEnd(const char* file, int line);
void AnnotateIgnoreWritesBegin(const char* file, int line);
void AnnotateIgnoreWritesEnd(const char* file, int line);
void AnnotateHappensBefore(const char* file, int line, const volatile void* address);
void AnnotateHappensAfter(const char* file, int line, const volatile void* address);
}

namespace Sim::Detail {
namespace {

// How deeply this thread holds the recursive lock.
thread_local int t_depth = 0;

}  // namespace

void BeginUnseenSync() {
    AnnotateIgnoreSyncBegin(__FILE__, __LINE__);
}

void EndUnseenSync() {
    AnnotateIgnoreSyncEnd(__FILE__, __LINE__);
}

void BeginUnseenAccesses() {
    // Locks nest, so only the step from 0 to 1 starts the ignoring and only that from 1 to 0 stops
    // it: lock, lock, unlock leaves the depth at 1 and accesses still unseen.
    if (t_depth++ == 0) {
        AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
        AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    }
}

void EndUnseenAccesses() {
    if (--t_depth == 0) {
        AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
        AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
    }
}

void HappensBefore(const void* token) {
    AnnotateHappensBefore(__FILE__, __LINE__, token);
}

void HappensAfter(const void* token) {
    AnnotateHappensAfter(__FILE__, __LINE__, token);
}

}  // namespace Sim::Detail

#else

namespace Sim::Detail {

void BeginUnseenSync() {}
void EndUnseenSync() {}
void BeginUnseenAccesses() {}
void EndUnseenAccesses() {}
void HappensBefore(const void*) {}
void HappensAfter(const void*) {}

}  // namespace Sim::Detail

#endif
