#pragma once

#include "app/InputDriver.h"

namespace app {

/// A finger that taps through the start and the fighter's intro, then stays off the screen: the fighter
/// hangs where it took up its orbit until an enemy strikes it down.
class IdleFinger : public InputDriver {
  public:
    void Drive(long frame) override;
};

}  // namespace app
