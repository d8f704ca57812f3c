#pragma once

#include <deque>
#include <functional>

#include "support/fixture.h"

namespace Support {

// A game that uses all that the library offers from frame to frame, in either mode. A failed call throws.
class BusyGame {
public:
    // Starts the trackers and passthrough in a running session. `runFrame` runs one frame, which includes a Play.
    explicit BusyGame(std::function<void()> runFrame);
    ~BusyGame();
    BusyGame(const BusyGame&) = delete;
    BusyGame& operator=(const BusyGame&) = delete;

    // Sets up a queued layer, which Play then submits, by turns under and over the engine's own layers.
    void AddQueuedLayer(const zdxLayerDesc& desc);

    // The game's part of a frame that is begun. It allocates nothing itself.
    void Play();

    // What the library allocates in many frames, once it is warm.
    int CountAllocationsOfWarmFrames() const;

private:
    struct QueuedLayer {
        int32_t id = 0;
        uint64_t surface = 0;  // of a passthrough layer
    };

    void SubmitQueuedLayers() const;

    std::function<void()> m_runFrame;
    std::deque<QueuedLayer> m_layers;  // the library knows them by their address
    int32_t m_frame = 0;
};

}  // namespace Support
