# Unity builds (SKYBLADE_UNITY): each library and test program compiles its files three to a compiler
# run, so that the headers and templates they share are read and instantiated once for the three
# instead of once each; a clean build does an eighth to a quarter less work. The files of a run make one
# translation unit, so a name in one file's anonymous namespace must not repeat in another file of the
# same library or test program: the build with every file of a target in one run
# (-DSKYBLADE_UNITY_BATCH=0) shows any such pair, and one of the two goes on the list below. A file
# still includes what it uses: the build with -DSKYBLADE_UNITY=OFF shows a missing include. A file
# changed rebuilds its run.
set(SKYBLADE_UNITY_BATCH 3 CACHE STRING "How many files go into one compiler run with SKYBLADE_UNITY (0: all)")

# Files compiled on their own: a name of theirs repeats in another file of their target, a class of
# theirs holds a type of their anonymous namespace (GCC warns of that in an included file), or GCC 12
# warns (-Warray-bounds) of a copy in std::string's operator+ of theirs when it has other files' code
# beside it (the usage texts).
set(skyblade_unity_apart
    fuzz/targets/SettingsTarget.cpp
    src/app/Autoplay.cpp
    src/app/HeadlessOptions.cpp
    src/app/LevelWatch.cpp
    src/app/Options.cpp
    src/engine/camera/PerlinNoise.cpp
    src/engine/data/RecordTypes.cpp
    src/platform/GlRenderer.cpp
    tests/app/PlayersFilesTest.cpp
    tests/attack/AttackCycleTest.cpp
    tests/ecs/FilterTest.cpp
    tests/engine/core/RegistryTest.cpp
    tests/engine/core/SceneDataTest.cpp
    tests/engine/core/ServicesTest.cpp
    tests/player/FlightTest.cpp
    tests/scenery/LeftBehindTest.cpp
    tests/scenery/MarkersTest.cpp)
# And the files that take 6 s or more on their own (the heaviest templates): in a run with two others
# they would take it past 10 s under load, and they gain little from the headers they share.
list(APPEND skyblade_unity_apart
     src/engine/core/KeyStore.cpp
     src/engine/data/Json.cpp
     src/game/GamePipeline.cpp
     tests/app/HeadlessRunTest.cpp
     tests/engine/core/PrefsTest.cpp
     tests/engine/core/RecordTypesTest.cpp
     tests/game/DataLevelsChecksTest.cpp
     tests/game/LevelFlowTest.cpp
     tests/platform/SceneDrawTest.cpp
     tests/support/LevelFixture.cpp)
list(TRANSFORM skyblade_unity_apart PREPEND ${CMAKE_SOURCE_DIR}/)
# The records' registrations (3 to 7 s each) share little but the binding templates, which each
# instantiates for records of its own: two in a run would take it to 10 s.
file(GLOB record_registrations ${CMAKE_SOURCE_DIR}/src/actors/*RecordFields.cpp)
list(APPEND skyblade_unity_apart ${record_registrations})
set_source_files_properties(${skyblade_unity_apart} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

# `target` compiles its files SKYBLADE_UNITY_BATCH to a run.
function(skyblade_unity target)
  if(SKYBLADE_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SKYBLADE_UNITY_BATCH})
  endif()
endfunction()
