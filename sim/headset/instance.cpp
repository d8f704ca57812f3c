/*
 * Creates and destroys instances, hands out events and translates paths. The oldest living
 * instance is the one served: Get<Instance> lets only that one through, and when it goes, its
 * destructor passes the enabled extensions on to the next and empties the queue. Events enter
 * through PushEventBuffer and leave through PollEvent in the same order. Paths live in a table of
 * their own that outlasts the instances, so a path means the same text under each of them.
 */
#include "sim/headset/instance.h"

#include <deque>
#include <map>
#include <stdexcept>

#include "sim/headset/framework/feature.h"
#include "sim/headset/session.h"

namespace Sim {
namespace {

struct EventQueue {
    std::deque<XrEventDataBuffer> events;
};

// Text to number and number to text. The texts are in a deque because push_back leaves references
// to its elements valid, and PathText returns such a reference after its lock is gone.
struct PathTable {
    std::deque<std::string> texts;  // path n is at n - 1
    std::map<std::string, XrPath> paths;
};

XrResult EnumerateInstanceExtensionProperties(const char* /*layerName*/, uint32_t capacity, uint32_t* count,
                                              XrExtensionProperties* properties) {
    return Enumerate(capacity, count, properties, OfferedExtensions(), [](XrExtensionProperties& out, const auto& in) {
        CopyText(Checked(&out, XR_TYPE_EXTENSION_PROPERTIES).extensionName, in.first);
        out.extensionVersion = in.second;
    });
}

XrResult CreateInstance(const XrInstanceCreateInfo* createInfo, XrInstance* instance) {
    const XrInstanceCreateInfo& info = Checked(createInfo, XR_TYPE_INSTANCE_CREATE_INFO);
    // Tested before anything is created, so that a null output leaves no instance behind.
    Checked(instance);
    Require(All<Instance>().empty() || State<InstanceLimit>().allowsSeveral, XR_ERROR_LIMIT_REACHED,
            "an instance exists already");
    InstanceRequest request{std::string(CheckedText(info.applicationInfo.applicationName)),
                            std::string(CheckedText(info.applicationInfo.engineName)), info.applicationInfo.apiVersion};
    Require(!request.applicationName.empty(), XR_ERROR_NAME_INVALID, "the application has no name");
    Require(XR_VERSION_MAJOR(request.apiVersion) == 1, XR_ERROR_API_VERSION_UNSUPPORTED, "the API version is not 1.x");
    const auto offered = OfferedExtensions();
    // The names are only collected here. One that is not offered refuses the call before the
    // enabled extensions or the registry have changed.
    for (const char* name : CheckedArray(info.enabledExtensionNames, info.enabledExtensionCount)) {
        if (!offered.contains(&Checked(name))) {
            Refuse(XR_ERROR_EXTENSION_NOT_PRESENT, std::string(name) + " is not offered");
        }
        request.extensions.emplace_back(name);
    }
    // Must come before Create, after which the list is no longer empty. With an older instance
    // alive, the enabled extensions stay that one's.
    if (All<Instance>().empty()) {
        SetEnabledExtensions(request.extensions);  // it is the one served
    }
    Instance& created = Create<Instance>(nullptr);
    created.extensions = request.extensions;
    // The request is moved from, so the extensions have to be copied out of it first.
    State<InstanceRequest>() = std::move(request);
    *instance = HandleOf(created);
    return XR_SUCCESS;
}

// Served or waiting.
Instance& LiveInstance(XrInstance handle) {
    Instance* instance = Find<Instance>(handle);
    if (instance == nullptr) {
        Detail::RefuseHandle(reinterpret_cast<uint64_t>(handle), Instance::kKind);
    }
    return *instance;
}

XrResult DestroyInstance(XrInstance handle) {
    // LiveInstance rather than Get, since an instance that waits may be destroyed as well.
    Destroy(LiveInstance(handle));
    return XR_SUCCESS;
}

XrResult GetInstanceProperties(XrInstance instance, XrInstanceProperties* properties) {
    Get<Instance>(instance);
    CopyText(Checked(properties, XR_TYPE_INSTANCE_PROPERTIES).runtimeName, State<RuntimeIdentity>().name);
    properties->runtimeVersion = State<RuntimeIdentity>().version;
    return XR_SUCCESS;
}

XrResult PollEvent(XrInstance instance, XrEventDataBuffer* eventData) {
    Get<Instance>(instance);
    Checked(eventData, XR_TYPE_EVENT_DATA_BUFFER);
    // Comes before the look at the queue, so that an event it queues is delivered by this same
    // poll.
    SettleCurrentSession();
    auto& events = State<EventQueue>().events;
    if (events.empty()) {
        return XR_EVENT_UNAVAILABLE;
    }
    *eventData = events.front();
    events.pop_front();
    NoteStatePolled(*eventData);
    return XR_SUCCESS;
}

// The headset knows no names, and answers as OpenXR prescribes for unknown values.
XrResult ResultToString(XrInstance instance, XrResult value, char* buffer) {
    Get<Instance>(instance);
    // For example, 1 gives XR_UNKNOWN_SUCCESS_1 and -1 gives XR_UNKNOWN_FAILURE_-1.
    const std::string text =
        (XR_SUCCEEDED(value) ? "XR_UNKNOWN_SUCCESS_" : "XR_UNKNOWN_FAILURE_") + std::to_string(value);
    // The added 1 copies the terminating null. The longest text has 19 characters of prefix and 11
    // of number, so 31 bytes are written at most.
    std::memcpy(&Checked(buffer), text.c_str(), text.size() + 1);
    return XR_SUCCESS;
}

XrResult StructureTypeToString(XrInstance instance, XrStructureType value, char* buffer) {
    Get<Instance>(instance);
    const std::string text = "XR_UNKNOWN_STRUCTURE_TYPE_" + std::to_string(value);
    std::memcpy(&Checked(buffer), text.c_str(), text.size() + 1);
    return XR_SUCCESS;
}

// Accepts "/user/hand/left" but not "user", "/User", "/a//b" or "/a/", nor "/" alone, which ends
// with a slash. The length must stay below the limit because OpenXR counts the terminating null in
// it.
bool IsWellFormedPath(std::string_view text) {
    return text.starts_with('/') && !text.ends_with('/') && text.size() < XR_MAX_PATH_LENGTH &&
           text.find("//") == std::string_view::npos &&
           text.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_./") == std::string_view::npos;
}

XrResult StringToPath(XrInstance instance, const char* text, XrPath* path) {
    Get<Instance>(instance);
    if (!IsWellFormedPath(&Checked(text))) {
        Refuse(XR_ERROR_PATH_FORMAT_INVALID, std::string(text) + " is not a well-formed path");
    }
    Checked(path) = ToPath(text);
    return XR_SUCCESS;
}

XrResult PathToString(XrInstance instance, XrPath path, uint32_t capacity, uint32_t* count, char* buffer) {
    Get<Instance>(instance);
    return EnumerateText(capacity, count, buffer, PathText(path));
}

SIM_FEATURE {
    SIM_ENTRY(EnumerateInstanceExtensionProperties, kCore);
    SIM_ENTRY(CreateInstance, kCore);
    SIM_ENTRY(DestroyInstance, kCore);
    SIM_ENTRY(GetInstanceProperties, kCore);
    SIM_ENTRY(PollEvent, kCore);
    SIM_ENTRY(ResultToString, kCore);
    SIM_ENTRY(StructureTypeToString, kCore);
    SIM_ENTRY(StringToPath, kCore);
    SIM_ENTRY(PathToString, kCore);
}

}  // namespace

// Out of the registry by now, so that the oldest that is left is the next to be served.
Instance::~Instance() {
    // Ids tell the age. With 1 and 2 alive, destroying 2 finds 1 still served and changes nothing,
    // while destroying 1 finds 2, whose extensions are then enabled.
    const Instance* next = ServedInstance();
    if (next != nullptr && next->id < id) {
        return;  // it waited, and the one served keeps its extensions and its events
    }
    // With no instance left, no extension stays enabled.
    SetEnabledExtensions(next != nullptr ? next->extensions : std::vector<std::string>{});
    DiscardEvents();
}

Instance* ServedInstance() {
    const std::vector<Instance*> all = All<Instance>();
    return all.empty() ? nullptr : all.front();
}

template <>
Instance& Get<Instance>(XrInstance handle) {
    Instance& instance = LiveInstance(handle);
    if (&instance != ServedInstance()) {
        // A plain exception instead of a refusal, since waiting is no violation by the
        // application.
        throw std::runtime_error("the instance waits for those before it to be destroyed");
    }
    return instance;
}

XrPath ToPath(const std::string& text) {
    const Lock lock;
    PathTable& table = Forever<PathTable>();
    // A new text gets a zero entry, which is XR_NULL_PATH and marks it as not numbered yet. The
    // size after the push is its number: the first text becomes path 1 and sits at index 0.
    XrPath& path = table.paths[text];
    if (path == XR_NULL_PATH) {
        table.texts.push_back(text);
        path = table.texts.size();
    }
    return path;
}

const std::string& PathText(XrPath path) {
    const Lock lock;
    const auto& texts = Forever<PathTable>().texts;
    // The null test also keeps path - 1 from wrapping around below.
    Require(path != XR_NULL_PATH && path <= texts.size(), XR_ERROR_PATH_INVALID, "a path is null or unknown");
    return texts[path - 1];
}

void PushEventBuffer(const XrEventDataBuffer& event) {
    Script<EventQueue>()->events.push_back(event);
}

void DiscardEvents() {
    Script<EventQueue>()->events.clear();
}

}  // namespace Sim
