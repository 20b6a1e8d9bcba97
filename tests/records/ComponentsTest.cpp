/*
 * Checks that value-initialising each listed component record yields zeros even in memory that
 * held other data, and pins the integer values and size of GameState. A type list is unpacked into
 * one check per record, which builds the record over dirty bytes and inspects the result. The
 * names of records that fail are gathered and compared with an empty list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "records/Components.h"

namespace {

using namespace game;

// Carries a list of types without any data, so that NotZeroed can deduce the pack from an
// argument. A record missing from AllRecords is not checked.
template <class... T>
struct Records {};

using AllRecords =
    Records<ChangeStateEvent, StartGameEvent, WinEvent, LoseEvent, NextEnemyEvent, UpdateCurrentEnemyEvent,
            PlayerRef, TransformRef, Direction, PolarCoordinates, Speed, Controllabe, RotateFlag,
            SpecAnimFlag, AddPolarEvent, MoveToStartPointFlag, FindPointEvent, SetPointFlag, AttackFlag,
            PreAttackDelay, MoveFlag, AttackReadyFlag, AttackEvent, MoveToPreAttackPointFlag, Wait, ComboFlag,
            ComboAttackEvent, DeadEvent, DeadFlag, OnTriggerEnter, VignetteFlag, ReloadTime, Enemy, ReadyFlag,
            Delay, AttackInProgress, HitEvent, FootCutFlag, LeftHandCutFlag, PointRef, SetPointEvent,
            ShakeEvent, ShakeFlag, AnimatorRef, AttackActionEvent, AttackTime, Block, Damage, Health, Init,
            Points, TargetPlayer>;

// Records holding references are checked field by field; the rest byte by byte.
const glm::vec3 kZero3(0.0f);
bool Zeroed(const PlayerRef& r) {
    return !r.value && r.PositionBeforeAttack == kZero3;
}
bool Zeroed(const SetPointFlag& r) {
    return !r.point;
}
bool Zeroed(const MoveToPreAttackPointFlag& r) {
    return r.startPoint == kZero3 && r.time == 0 && !r.point;
}
bool Zeroed(const ComboFlag& r) {
    return r.comboCount == 0 && !r.point;
}
bool Zeroed(const OnTriggerEnter& r) {
    return !r.value;
}
bool Zeroed(const Enemy& r) {
    return !r.value && r.attackIndex == 0;
}
bool Zeroed(const AttackInProgress& r) {
    return !r.value;
}
bool Zeroed(const PointRef& r) {
    return !r.value;
}
bool Zeroed(const AnimatorRef& r) {
    return !r.value;
}
bool Zeroed(const Points& r) {
    return r.values.empty();
}

template <class T>
bool ValueInitialisesToZero() {
    static_assert(std::is_aggregate_v<T>, "components are plain records");
    alignas(T) unsigned char storage[sizeof(T)];
    std::memset(storage, 0xAB, sizeof storage);  // what a reused slot might have held
    // The braces matter: with a plain new T, members lacking initialisers would keep the 0xAB
    // bytes.
    T* record = new (storage) T{};
    bool zero;
    if constexpr (std::is_empty_v<T>) {
        // An empty record still occupies one byte, which initialisation need not write, so a byte
        // check could find 0xAB there.
        zero = true;
    } else if constexpr (std::is_trivially_copyable_v<T>) {
        zero = std::all_of(storage, storage + sizeof(T), [](unsigned char byte) { return byte == 0; });
    } else {
        // A listed record that isn't trivially copyable needs its own Zeroed overload, declared
        // above this template, or this call won't compile.
        zero = Zeroed(*record);
    }
    // Placement new has no matching delete, so the destructor is run by hand, after the result has
    // been taken.
    record->~T();
    return zero;
}

template <class... T>
std::vector<std::string> NotZeroed(Records<T...>) {
    std::vector<std::string> failed;
    ((ValueInitialisesToZero<T>() ? void() : failed.push_back(typeid(T).name())), ...);
    // The fold visits the whole pack without stopping at a failure, so one run names every
    // offending record.
    return failed;
}

TEST(ComponentsTest, EveryRecordStartsAtZero) {
    EXPECT_EQ(NotZeroed(AllRecords{}), std::vector<std::string>{});
}

TEST(ComponentsTest, GameStateValuesAreFixed) {
    const std::pair<GameState, int> values[] = {{GameState::None, 0},     {GameState::Before, 1},
                                                {GameState::PreStart, 2}, {GameState::Playing, 3},
                                                {GameState::Win, 4},      {GameState::Lose, 5}};
    for (auto [state, value] : values) EXPECT_EQ(static_cast<int>(state), value);
    static_assert(sizeof(GameState) == 4);
}

}  // namespace
