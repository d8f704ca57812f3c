/*
 * Puts layer set-ups, submits and destructions off to the end of a frame and merges the resulting
 * queued layers into that frame's submits. The enqueue functions append commands stamped with the
 * end at which they fall due; CombineLayerSubmits runs the due ones through HandleLayerCommands
 * and then places the pending submits around the engine's own. A set-up's outcome goes into the
 * queue's ids, where the next enqueue call with the same slot finds it. Where both locks are held,
 * the queue's is taken before the registry's.
 */
#include <algorithm>
#include <functional>

#include "util/base/checks.h"
#include "util/compositor/compositor.h"
#include "util/log/log.h"
#include "util/math/pose.h"
#include "util/profilerutils/profiler.h"

namespace Yot::Util {
namespace {

/// Frames between a queued layer's last appearance and its destruction, for the engine to finish with its textures.
constexpr uint64_t kDestroyDelay = 2;

struct FlagMapping {
    zdxQueuedLayerFlags queued;
    zdxLayerSubmitFlags submit;
};

// A queued flag may sit at another bit than its submit flag, so the bits are translated pair by
// pair. A flag without a row, such as Overlay, is dropped here; QueuePosition reads that one.
constexpr FlagMapping kSubmitFlags[] = {
    {zdxQueuedLayerFlag_HeadLocked, zdxLayerSubmitFlag_HeadLocked},
    {zdxQueuedLayerFlag_Reserved2, zdxLayerSubmitFlag_Reserved3},
    {zdxQueuedLayerFlag_Reserved3, zdxLayerSubmitFlag_Reserved8},
    {zdxQueuedLayerFlag_Reserved4, zdxLayerSubmitFlag_Reserved12},
    {zdxQueuedLayerFlag_Reserved5, zdxLayerSubmitFlag_Reserved13},
    {zdxQueuedLayerFlag_BicubicFiltering, zdxLayerSubmitFlag_BicubicFiltering},
    {zdxQueuedLayerFlag_Reserved7, zdxLayerSubmitFlag_Reserved16},
    {zdxQueuedLayerFlag_Reserved8, zdxLayerSubmitFlag_Reserved17},
    {zdxQueuedLayerFlag_Skip, zdxLayerSubmitFlag_Skip},
};

zdxLayerSubmit ToLayerSubmit(int32_t layerId, const CompositorLayer& layer, const QueuedSubmit& queued) {
    zdxLayerSubmit submit{};
    submit.LayerId = layerId;
    // Stages wrap round: stage 4 of a layer with 3 stages becomes 1. The stage must not be
    // negative, as the remainder would be negative too; MakePendingSubmit turns such submits away
    // first.
    submit.TextureStage = queued.textureStage % layer.StageCount();
    submit.Pose = queued.pose;
    for (const FlagMapping& flag : kSubmitFlags) {
        submit.LayerSubmitFlags |= (queued.legacyFlags & flag.queued) != 0 ? flag.submit : 0;
    }
    submit.HasColorScaleOffset = queued.colorGiven;
    // Without colorGiven, whatever the engine left in the two colour fields is ignored in favour
    // of values that change nothing.
    submit.ColorScale = queued.colorGiven != 0 ? queued.colorScale : kNeutralColorScale;
    submit.ColorOffset = queued.colorGiven != 0 ? queued.colorOffset : zdxVector4f{};
    submit.UseNormalizedRects = queued.useNormalizedRects;
    for (int32_t eye = 0; eye < kEyeCount; ++eye) {
        submit.ViewportRect[eye] = {{0, 0}, layer.m_desc.TextureSize};
        submit.NormalizedRect[eye] = queued.normalizedRects[eye];
        submit.TextureScaleOffset[eye] = queued.textureScaleOffsets[eye];
    }
    // A quad ignores size.z, and shapes other than these two keep a zeroed shape part.
    if (layer.m_desc.Shape == zdxShape_Quad) {
        submit.Shape.Quad = {{queued.size.x, queued.size.y}};
    } else if (layer.m_desc.Shape == zdxShape_Cylinder) {
        submit.Shape.Cylinder = {{queued.size.x, queued.size.y}, queued.size.z};
    }
    return submit;
}

// Index 0 becomes 1 as an overlay and -1 otherwise, index 2 becomes 3 or -3, so both kinds can use
// the same index without replacing each other. Adding 1 keeps indices from 0 up clear of
// kEyePosition, and widening first keeps the largest index from overflowing.
int64_t QueuePosition(const QueuedSubmit& queued) {
    const int64_t position = int64_t{queued.queueIndex} + 1;
    return (queued.legacyFlags & zdxQueuedLayerFlag_Overlay) != 0 ? position : -position;
}

}  // namespace

void LayerQueue::SplitPendingSubmits(PendingSubmitList& before, PendingSubmitList& after) const {
    for (const auto& [position, entry] : pending) {
        if (position != kEyePosition && (entry.submit.LayerSubmitFlags & zdxLayerSubmitFlag_Skip) == 0) {
            // Sorted by insertion, as std::stable_sort would allocate.
            PendingSubmitList& list = position < kEyePosition ? before : after;
            // The upper bound lies behind the entries of equal priority, so ties stay in the map's
            // ascending order of position. Priorities 0, 5 and 0 at positions 1, 2 and 3 come out
            // as positions 2, 1, 3.
            list.insert(std::ranges::upper_bound(list, entry.priority, std::greater(), &PendingLayerSubmit::priority),
                        &entry);
        }
    }
}

// Meant to be called repeatedly with the same slot. The first call queues the set-up; calls before
// it has run change nothing, not even the priority; the first call after success writes the id to
// the slot. After a failure one call returns false and forgets the slot, so the next one starts
// anew.
bool Compositor::EnqueueSetupLayer(const zdxLayerDesc& desc, int32_t priority, int32_t* idSlot) {
    LayerCommand command{.type = LayerCommandType_Setup, .desc = desc, .priority = priority, .idSlot = idSlot};
    command.desc.LayerFlags |= zdxLayerFlag_Queued;

    const auto queue = m_layerQueue.Lock();
    // If the next end is 7 but end 7 has already run the commands, this gives 8.
    command.dueEnd = queue->NextReachableEnd(NextEnd());
    // The entry starts as failed and is marked queued only once the command is in the list. Should
    // push_back throw, the slot does not wait for a set-up that will never run.
    const auto [entry, isNew] = queue->ids.emplace(idSlot, LayerQueue::kSetupFailed);
    if (isNew) {
        queue->commands.push_back(command);
        entry->second = LayerQueue::kSetupQueued;
    } else if (entry->second == LayerQueue::kSetupFailed) {
        queue->ids.erase(entry);
        return false;
    } else if (entry->second != LayerQueue::kSetupQueued) {
        *idSlot = entry->second;
        const auto registry = m_layers.Lock();
        if (Layer* layer = registry->Find(entry->second)) {
            // Submits already pending keep the priority copied when they were made; the new one
            // counts from the next submit that runs.
            layer->m_priority = priority;
        }
    }
    return true;
}

zdxResult Compositor::EnqueueSubmitLayer(const char* function, int32_t layerId, const QueuedSubmit& submit) {
    // A bad submit would stay queued and spoil every frame that merges the queue, so it never enters it.
    std::optional<zdxShape> shape;
    if (const Layer* layer = m_layers.Lock()->Find(layerId)) {
        shape = layer->m_desc.Shape;
    }
    // An unknown layer is passed on as a null shape. The layer is looked up again when the command
    // runs, since it may have gone by then.
    RETURN_IF_REFUSED(CheckQueuedSubmit(function, submit, shape ? &*shape : nullptr));
    QueuedSubmit unit = submit;
    unit.pose = NormalizeOrientation(unit.pose);
    const auto queue = m_layerQueue.Lock();
    queue->commands.push_back({.type = LayerCommandType_Submit,
                               .dueEnd = queue->NextReachableEnd(NextEnd()),
                               .layerId = layerId,
                               .submit = unit});
    return zdxResult_Success;
}

bool Compositor::EnqueueDestroyLayer(const int32_t* idSlot) {
    if (idSlot == nullptr) {
        return false;
    }
    const auto queue = m_layerQueue.Lock();
    const uint64_t next = queue->NextReachableEnd(NextEnd());
    const auto entry = queue->ids.extract(idSlot);
    // Drops a set-up that has not run yet. Other commands have a null idSlot and stay.
    std::erase_if(queue->commands, [&](const LayerCommand& command) { return command.idSlot == idSlot; });

    const bool slotNamesLayer = m_layers.Lock()->Find(*idSlot) != nullptr;
    // The engine's variable counts if it names a live layer. Otherwise the id recorded by a set-up
    // that has run is used, which the engine may not have fetched yet. The markers kSetupQueued
    // and kSetupFailed are negative and fail the test below.
    const int32_t layerId = slotNamesLayer ? *idSlot : entry ? entry.mapped() : kNoLayer;
    if (layerId > 0) {
        // With next at 10, the layer leaves the picture at end 10 and is destroyed at end 12.
        // Commands run in list order, so a submit queued earlier for end 10 is still removed.
        queue->commands.push_back({.type = LayerCommandType_RemovePendingSubmit, .dueEnd = next, .layerId = layerId});
        queue->commands.push_back(
            {.type = LayerCommandType_Destroy, .dueEnd = next + kDestroyDelay, .layerId = layerId});
    }
    return true;
}

void Compositor::HandleLayerCommands() {
    PROFILE_SCOPE("Yot::Util::Compositor::HandleLayerCommands", 100);
    const auto queue = m_layerQueue.Lock();
    // The frame being ended is the next that the runtime will take; a failed end that is tried again is the same one.
    const uint64_t end = NextEnd();
    queue->lastRunEnd = end;
    const auto isDue = [&](const LayerCommand& command) { return command.dueEnd <= end; };
    // Due commands run in the order they were queued and are erased together afterwards. Running
    // one must not add to or remove from this list, as the loop is walking it.
    for (const LayerCommand& command : queue->commands) {
        if (isDue(command)) {
            RunLayerCommand(*queue, command);
        }
    }
    std::erase_if(queue->commands, isDue);
}

void Compositor::RunLayerCommand(LayerQueue& queue, const LayerCommand& command) {
    switch (command.type) {
        case LayerCommandType_Setup: queue.ids[command.idSlot] = RunQueuedSetup(command); break;
        case LayerCommandType_RemovePendingSubmit:
            // One layer can be pending at several positions; all of them go.
            std::erase_if(queue.pending,
                          [&](const auto& entry) { return entry.second.submit.LayerId == command.layerId; });
            break;
        case LayerCommandType_Destroy: DestroyLayer(command.layerId); break;
        case LayerCommandType_Submit:
            if (const auto pending = MakePendingSubmit(command)) {
                // Replaces whatever was pending at this position, even another layer's submit. If
                // no submit could be made, the old one stays.
                queue.pending[QueuePosition(command.submit)] = *pending;
            }
            break;
    }
}

int32_t Compositor::RunQueuedSetup(const LayerCommand& command) {
    int32_t layerId = LayerQueue::kSetupFailed;
    zdxResult result = zdxResult_Failure;
    try {
        result = SetupLayer(m_graphicsDevice, command.desc, command.priority, &layerId);
        if (result >= 0) {
            CalculateLayerTexturePtrs(layerId);
        }
    } catch (const std::exception&) {
        // Left to escape, it would keep the command queued and fail every later frame too.
        result = zdxResult_Failure;
    }
    if (result < 0) {
        LOG_ERROR("Queued layer set-up failed: %d", result);
    }
    return layerId;
}

std::optional<PendingLayerSubmit> Compositor::MakePendingSubmit(const LayerCommand& command) {
    const auto registry = m_layers.Lock();
    Layer* layer = registry->Find(command.layerId);
    if (layer == nullptr || command.submit.textureStage < 0) {
        return std::nullopt;
    }
    const PendingLayerSubmit pending{ToLayerSubmit(command.layerId, *layer, command.submit), layer->m_priority};
    // A failed commit is only logged; the submit still becomes pending.
    if (const zdxResult result = layer->CommitTextureSwapChain(pending.submit.TextureStage, layer->StageCount());
        result < 0) {
        LOG_ERROR("Error %d in CommitTextureSwapChain() for LayerId %d", result, command.layerId);
    }
    return pending;
}

// Appends to the list without clearing it. The first submit's flag alone decides on merging;
// without it the queue is not touched, and commands that are due wait for a later merged frame.
void Compositor::CombineLayerSubmits(std::span<const zdxLayerSubmit> submits, LayerSubmitList& combined) {
    const ProfilerScope scope("Yot::Util::Compositor::CombineLayerSubmits");
    if (submits.empty() || (submits.front().LayerSubmitFlags & zdxLayerSubmitFlag_MergeQueuedLayers) == 0) {
        combined.insert(combined.end(), submits.begin(), submits.end());
        return;
    }

    // Runs first so that submits due at this end already show in this frame. It takes the queue's
    // lock itself, hence its place before the lock below.
    HandleLayerCommands();
    const auto queue = m_layerQueue.Lock();
    PendingSubmitList before;
    PendingSubmitList after;
    queue->SplitPendingSubmits(before, after);
    std::ranges::transform(before, std::back_inserter(combined), &PendingLayerSubmit::submit);
    for (const zdxLayerSubmit& submit : submits) {
        combined.emplace_back(submit).LayerSubmitFlags &= ~zdxLayerSubmitFlags{zdxLayerSubmitFlag_MergeQueuedLayers};
    }
    std::ranges::transform(after, std::back_inserter(combined), &PendingLayerSubmit::submit);
}

}  // namespace Yot::Util
