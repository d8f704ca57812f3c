/*
 * Keeps two tables of extensions: those that features registered, which last for the whole
 * process, and the current choice, which a reset of the states rebuilds from the first. The
 * functions for tests edit the offer under the lock, while the enabled set is replaced as a whole
 * and is what IsEnabled consults.
 */
#include "sim/headset/framework/extensions.h"

#include <algorithm>
#include <set>

#include "sim/headset/framework/state.h"

namespace Sim {
namespace {

struct KnownExtensions {
    std::map<std::string, uint32_t> versions;
};

struct ExtensionChoice {
    // Copied when the state is made or reset, so an extension added after that is not offered
    // until the next reset.
    std::map<std::string, uint32_t> offered = Forever<KnownExtensions>().versions;
    std::set<std::string, std::less<>> enabled;
};

// Only removes, so calls add up: OfferOnly cannot bring back what Withhold took out, but Offer
// can.
template <class Predicate>
void WithholdIf(Predicate matches) {
    std::erase_if(Script<ExtensionChoice>()->offered, [&](const auto& entry) { return matches(entry.first); });
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

void AddExtension(const char* name, uint32_t version) {
    Forever<KnownExtensions>().versions[name] = version;
}

bool IsEnabled(const char* extension) {
    return extension == nullptr || State<ExtensionChoice>().enabled.contains(std::string_view(extension));
}

void SetEnabledExtensions(const std::vector<std::string>& names) {
    State<ExtensionChoice>().enabled = {names.begin(), names.end()};
}

void Withhold(const std::vector<std::string>& extensions) {
    WithholdIf([&](const std::string& name) { return Contains(extensions, name); });
}

void OfferOnly(const std::vector<std::string>& extensions) {
    WithholdIf([&](const std::string& name) { return !Contains(extensions, name); });
}

void OfferOnlyKhrExtensions() {
    WithholdIf([](const std::string& name) { return !name.starts_with("XR_KHR_"); });
}

void Offer(const std::string& extension, uint32_t version) {
    Script<ExtensionChoice>()->offered[extension] = version;
}

std::map<std::string, uint32_t> OfferedExtensions() {
    return Script<ExtensionChoice>()->offered;
}

}  // namespace Sim
