// Notes when the library comes into the process and when it leaves.
#include "sim/pc_runtime/journal.h"

namespace {

const struct Presence {
    Presence() { Sim::PcJournal()->calls.emplace_back("load"); }
    ~Presence() { Sim::PcJournal()->calls.emplace_back("unload"); }
} g_presence;

}  // namespace
