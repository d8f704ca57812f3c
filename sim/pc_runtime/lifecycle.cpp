// The entry points that start and stop the runtime.
#include <cstring>

#include "sim/pc_runtime/journal.h"

extern "C" SIM_PC_EXPORT int32_t yot_Initialize(const void* params) {
    const auto journal = Sim::PcJournal();
    journal->calls.emplace_back(__func__);
    // Copies 32 bytes, eight uint32_t, so `params` must point to at least that many.
    std::memcpy(journal->initializeParams.data(), params, sizeof(journal->initializeParams));
    return journal->initializeResult;
}

extern "C" SIM_PC_EXPORT void yot_Shutdown() {
    Sim::PcJournal()->calls.emplace_back(__func__);
}

extern "C" SIM_PC_EXPORT void yot_GetLastErrorInfo(void* errorInfo) {
    const auto journal = Sim::PcJournal();
    journal->calls.emplace_back(__func__);
    // An int32_t and 512 characters, so `errorInfo` needs room for 516 bytes. The result is the
    // one that yot_Initialize returns.
    const struct {
        int32_t result;
        char text[512];
    } error{journal->initializeResult, "The simulated runtime was told to refuse"};
    std::memcpy(errorInfo, &error, sizeof(error));
}
