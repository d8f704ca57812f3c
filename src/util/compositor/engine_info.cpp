#include "util/compositor/engine_info.h"

#include "util/base/guarded.h"

namespace Yot::Util {
namespace {

Guarded<EngineInfo> g_engineInfo;

}  // namespace

std::string GetEngineName() {
    return g_engineInfo.Lock()->EngineName;
}

void SetEngineName(std::string name) {
    g_engineInfo.Lock()->EngineName = std::move(name);
}

}  // namespace Yot::Util
