#pragma once

#include "records/CameraComponents.h"
#include "records/EnemyComponents.h"
#include "records/GameFlow.h"
#include "records/PlayerComponents.h"
#include "records/SceneOnlyRecords.h"
