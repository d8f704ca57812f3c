#pragma once

#include <vector>

#include "support/fixture.h"

namespace Bench {

// A focused, warm session with every tracker running, an eye layer and some quads. A failed call throws.
class Scene : public Support::HeadsetTest {
public:
    explicit Scene(int64_t layerCount);
    ~Scene() override;

    // Wait, update, begin, controller state and end.
    void RunFullFrame();

    // Runs a frame that the library has no part in, but which moves its swapchains on.
    template <class Frame>
    void RunForeignFrame(Frame& frame) {
        frame.Run();
        ++m_frameIndex;
    }

    // Throws if the library has logged an error or misused the headset, which would make the figures meaningless.
    void CheckHealth() const;

protected:
    // Ends the frame that is begun, with every layer.
    zdxResult SubmitLayers();

    std::vector<zdxLayerSubmit> m_submits;

private:
    void TestBody() override {}

    std::vector<const zdxLayerSubmit*> m_submitPointers;
};

}  // namespace Bench
