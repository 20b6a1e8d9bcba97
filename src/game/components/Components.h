#pragma once

#include "game/components/CameraComponents.h"
#include "game/components/EnemyComponents.h"
#include "game/components/GameFlow.h"
#include "game/components/PlayerComponents.h"
#include "game/components/Unused.h"
