// Short forms of the input queries, for calls that are expected to succeed.
#pragma once

#include <gtest/gtest.h>
#include <zendrix/zendrix.h>

#include <algorithm>
#include <cstring>

namespace Support {

// A record full of rubbish, to show what a call writes.
template <class Record>
void Scribble(Record& record) {
    std::memset(&record, 0x5a, sizeof(record));
}

template <class Record>
bool IsAllZero(const Record& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    return std::all_of(bytes, bytes + sizeof(record), [](unsigned char byte) { return byte == 0; });
}

// What `query(arguments..., &value)` writes.
template <class Value, class Query, class... Arguments>
Value Ask(Query query, Arguments... arguments) {
    Value value;
    Scribble(value);
    EXPECT_EQ(query(arguments..., &value), zdxResult_Success);
    return value;
}

inline zdxControllerState5 ControllerState() {
    return Ask<zdxControllerState5>(zdx_GetControllerState5, zdxController_None);
}

inline zdxHandState HandState(zdxHand hand) {
    return Ask<zdxHandState>(zdx_GetHandState, zdxStateSource_Frame, hand);
}

inline zdxPoseStatef HandNodePose(zdxHand hand) {
    return Ask<zdxPoseStatef>(zdx_GetNodePoseState3, zdxStateSource_Frame, zdxFrameIndex_Current,
                              zdxNode_HandLeft + hand);
}

}  // namespace Support
