#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

/// Which body part an attack point is.
enum class PointType : int32_t { Foot = 0, LeftHand = 1, RightHand = 2, Head = 3 };

inline const std::vector<std::string>& PointTypeNames() {
    static const std::vector<std::string> names{"Foot", "LeftHand", "RightHand", "Head"};
    return names;
}

}  // namespace game
