#include "util/compositoropenxr/frame/frame_layers.h"

#include <algorithm>

#include "util/compositoropenxr/frame/record_checks.h"
#include "util/log/log.h"

namespace Yot::Util {

bool FrameLayers::HasRefusedRecords(const CompositorLayer& layer) const {
    return std::ranges::any_of(
        m_records, [&](const SubmitRecords& records) { return records.refused && records.layer.get() == &layer; });
}

bool FrameLayers::LeaveOutRefused() {
    bool leftOut = false;
    for (size_t index = 0; index < m_headers.size(); ++index) {
        SubmitRecords* source = m_sources[index];
        if (source == nullptr || source->layer == nullptr || source->refused) {
            continue;  // the engine's own, or left out already
        }
        const zdxSizei size = source->layer->m_desc.TextureSize;
        if (const char* field = FindRefusedField(*m_headers[index], {size.w, size.h})) {
            // A layer that stays bad is said once, and not at every frame.
            if (source->layer->m_reportedFaults.Report(field)) {
                LOG_ERROR("Layer %d is left out of the frame: invalid %s", source->layerId, field);
            }
            source->refused = true;
            leftOut = true;
        }
    }
    // A layer of which every record of this frame passed is sound again; the next fault of it is said anew. Only the
    // records that reached this check count: a hidden eye has records but was not checked.
    for (const SubmitRecords* source : m_sources) {
        if (source != nullptr && source->layer != nullptr && !source->refused && !HasRefusedRecords(*source->layer)) {
            source->layer->m_reportedFaults.Clear();
        }
    }
    if (leftOut) {
        size_t kept = 0;
        for (size_t index = 0; index < m_headers.size(); ++index) {
            if (m_sources[index] == nullptr || !m_sources[index]->refused) {
                m_headers[kept] = m_headers[index];
                m_sources[kept++] = m_sources[index];
            }
        }
        m_headers.resize(kept);
        m_sources.resize(kept);
    }
    return leftOut;
}

}  // namespace Yot::Util
