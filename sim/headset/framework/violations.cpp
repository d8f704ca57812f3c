/*
 * Keeps violations in a state struct under the lock until TakeViolations hands them over and
 * empties the list, which makes room for new ones. Refuse records nothing itself: it throws.
 */
#include "sim/headset/framework/violations.h"

#include <cstdio>
#include <utility>

#include "sim/headset/framework/state.h"

namespace Sim {
namespace {

// A fault in a frame loop repeats with every frame.
constexpr size_t kMaxViolations = 50;

struct ViolationList {
    std::vector<Violation> entries;
};

}  // namespace

std::vector<Violation> TakeViolations() {
    return std::exchange(Script<ViolationList>()->entries, {});
}

void ReportViolation(XrResult result, const std::string& text) {
    const Script<ViolationList> list;
    // Once 50 entries wait, a further violation is neither kept nor printed.
    if (list->entries.size() < kMaxViolations) {
        list->entries.push_back({result, text});
        std::fprintf(stderr, "[Headset] %s\n", text.c_str());
    }
}

void Refuse(XrResult result, const std::string& text) {
    throw Misuse(result, text);
}

}  // namespace Sim
