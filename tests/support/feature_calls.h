// The functions of the spaces, the keyboards and the render models that share their checks, and what each answers when
// it cannot do its work. The handles are made up, so that a call is refused before the headset sees them, until a test
// names live ones.
#pragma once

#include <zendrix/zendrix.h>

#include <functional>
#include <string>
#include <vector>

namespace Support {

struct Refusals {
    zdxResult withoutExtension;
    zdxResult withoutSession;
    zdxResult whenTheRuntimeFails;
};

struct FeatureCall {
    std::string operation;
    std::string extension;  // as the operation's log line names it; empty if it logs none
    std::string xrFunction;
    Refusals refusals;
    // Gives zdxResult_InvalidArgument if `out` is null, and otherwise needs 256 zeroed bytes there.
    std::function<zdxResult(void* out)> call;
};

const std::vector<FeatureCall>& FeatureCalls();

// The space and the space user that the calls name from now on.
void NameHandles(uint64_t space, uint64_t user);

// Makes an anchor and a space user in the running session, and names them. `runFrame` runs a frame, in which the
// anchor arrives.
struct LiveHandles {
    uint64_t space;
    uint64_t user;
};
LiveHandles NameLiveHandles(const std::function<void()>& runFrame);

// Makes the call with a place for its answer.
zdxResult Make(const FeatureCall& call);

}  // namespace Support
