// A table of rules, a row a field: what a record must hold before it goes further. The rows are read from the top, and
// the first that applies and does not hold names the field that is refused. Adding a checked field is adding a row.
#pragma once

#include <span>

namespace Yot::Util {

template <class Subject>
struct Rule {
    const char* field;
    bool (*applies)(const Subject&);
    bool (*holds)(const Subject&);
};

/// The field of the first rule that `subject` breaks, or null when it keeps them all.
template <class Subject>
const char* FirstBrokenRule(std::span<const Rule<Subject>> rules, const Subject& subject) {
    for (const Rule<Subject>& rule : rules) {
        if (rule.applies(subject) && !rule.holds(subject)) {
            return rule.field;
        }
    }
    return nullptr;
}

inline bool Always(const auto& /*subject*/) {
    return true;
}

}  // namespace Yot::Util
