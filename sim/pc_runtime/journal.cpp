#include "sim/pc_runtime/journal.h"

namespace Sim {

Yot::Util::LockedPtr<PcRuntime> PcJournal() {
    // Never destroyed, as the runtime library may be unloaded after us at process exit.
    static auto* const journal = new Yot::Util::Guarded<PcRuntime>;
    return journal->Lock();
}

}  // namespace Sim
