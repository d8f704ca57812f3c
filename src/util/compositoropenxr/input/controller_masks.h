#pragma once

#include <zendrix/types.h>

#include <atomic>
#include <initializer_list>

namespace Yot::Util {

/// Which controllers or hands are there, and which of those the user has used. Any thread may read or update it.
class ControllerMasks {
public:
    zdxController Connected() const { return m_connectedControllers; }
    zdxController Active() const { return m_activeControllers; }

    /// Use of one side makes its pair active too; what is no longer connected drops out.
    void UpdateActiveControllers(zdxController connected, bool inUse) {
        zdxController active = m_activeControllers | (inUse ? connected : 0);
        for (const zdxController pair : {zdxController_BothControllers, zdxController_BothHands}) {
            if ((active & pair) != 0 && (connected & pair) == pair) {
                active = pair;
            }
        }
        m_connectedControllers = connected;
        m_activeControllers = active & connected;
    }

private:
    std::atomic<zdxController> m_connectedControllers = 0;
    std::atomic<zdxController> m_activeControllers = 0;
};

}  // namespace Yot::Util
