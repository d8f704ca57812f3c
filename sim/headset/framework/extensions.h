// Which extensions the headset offers, and which of them the application enabled.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Sim {

// For features, inside SIM_FEATURE.
void AddExtension(const char* name, uint32_t version = 1);

// Whether the live instance has the extension; true for kCore. Needs the lock.
bool IsEnabled(const char* extension);
void SetEnabledExtensions(const std::vector<std::string>& names);

// For tests. Unless told otherwise the headset offers every extension that it has.
void Withhold(const std::vector<std::string>& extensions);
void OfferOnly(const std::vector<std::string>& extensions);
void OfferOnlyKhrExtensions();
// Offers an extension in that version, also one that was withheld or that the headset knows nothing about.
void Offer(const std::string& extension, uint32_t version = 1);

std::map<std::string, uint32_t> OfferedExtensions();

}  // namespace Sim
