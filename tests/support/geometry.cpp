#include "support/geometry.h"

#include <algorithm>
#include <cmath>

namespace Support {
namespace {

bool AllNear(const std::vector<float>& actual, const std::vector<float>& expected, float sign, float tolerance) {
    return std::equal(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      [&](float a, float b) { return std::abs(a - sign * b) <= tolerance; });
}

std::string Text(const Components& value) {
    return (value.rotation.empty() ? "" : "rotation " + testing::PrintToString(value.rotation) + " ") +
           (value.numbers.empty() ? "" : testing::PrintToString(value.numbers));
}

}  // namespace

bool IsNear::MatchAndExplain(const Components& actual, std::ostream* explanation) const {
    if (explanation != nullptr) {
        *explanation << "which is " << Text(actual);
    }
    return AllNear(actual.numbers, m_expected.numbers, 1, m_tolerance) &&
           (AllNear(actual.rotation, m_expected.rotation, 1, m_tolerance) ||
            AllNear(actual.rotation, m_expected.rotation, -1, m_tolerance));
}

void IsNear::DescribeTo(std::ostream* description) const {
    *description << "is within " << m_tolerance << " of " << Text(m_expected);
}

void IsNear::DescribeNegationTo(std::ostream* description) const {
    *description << "is not within " << m_tolerance << " of " << Text(m_expected);
}

}  // namespace Support
