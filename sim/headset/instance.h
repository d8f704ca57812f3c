// The instance, of which there is one at a time unless a test allows more, with its paths and its event queue.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "sim/headset/framework/handles.h"

namespace Sim {

struct Instance : Object {
    using Handle = XrInstance;
    static constexpr const char* kKind = "XrInstance";

    ~Instance() override;

    std::vector<std::string> extensions;  // those that it enabled
};

// Several runtimes take a second instance while the first lives; the headset does when a test allows it. It serves the
// oldest of its instances: that one's extensions are the enabled ones, its events are queued, and only it can make a
// session. A later one waits until those before it are destroyed. Meanwhile it can have its functions looked up and
// be destroyed; any other call on it fails with XR_ERROR_RUNTIME_FAILURE, which is no violation.
struct InstanceLimit {
    bool allowsSeveral = false;
};

// The headset's own xrGetInstanceProcAddr, for a test that goes past the loader, which takes one instance at a time.
PFN_xrGetInstanceProcAddr RuntimeResolver();

// The instance that is served, or null.
Instance* ServedInstance();

// Refuses the call if there is no such instance, and fails it if the instance waits.
template <>
Instance& Get<Instance>(XrInstance handle);

struct RuntimeIdentity {
    std::string name = "Velmora Simulated Runtime";
    XrVersion version = XR_MAKE_VERSION(1, 2, 3);
};

// What the latest instance was created with.
struct InstanceRequest {
    std::string applicationName;
    std::string engineName;
    XrVersion apiVersion = 0;
    std::vector<std::string> extensions;
};

// A path keeps its value for the life of the process.
XrPath ToPath(const std::string& text);
// Refuses the call if there is no such path.
const std::string& PathText(XrPath path);

// Queues an event for xrPollEvent. The queue is emptied when the session or the instance is destroyed.
void PushEventBuffer(const XrEventDataBuffer& event);
void DiscardEvents();

template <class Event>
void PushEvent(const Event& event) {
    static_assert(sizeof(Event) <= sizeof(XrEventDataBuffer));
    XrEventDataBuffer buffer{};
    std::memcpy(&buffer, &event, sizeof(event));
    PushEventBuffer(buffer);
}

}  // namespace Sim
