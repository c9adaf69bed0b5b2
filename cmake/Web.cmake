# The browser build (emscripten, preset "web"). Libraries come from the prefix that
# scripts/deps-web builds from Debian's source packages; emscripten's ports are
# downloads and are never used. No threads: see engine/core/Threads.h.

set(HOMEFIX_WEB_CACHE "$ENV{HOMEFIX_WEB_CACHE}")
if(NOT HOMEFIX_WEB_CACHE)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(HOMEFIX_WEB_CACHE "$ENV{XDG_CACHE_HOME}/homefix-web")
  else()
    set(HOMEFIX_WEB_CACHE "$ENV{HOME}/.cache/homefix-web")
  endif()
endif()
set(HOMEFIX_WEB_PREFIX "${HOMEFIX_WEB_CACHE}/prefix" CACHE PATH "The wasm libraries scripts/deps-web built")
if(NOT EXISTS "${HOMEFIX_WEB_PREFIX}/.stamp")
  message(FATAL_ERROR "${HOMEFIX_WEB_PREFIX}: no wasm libraries there; run scripts/deps-web first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${HOMEFIX_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${HOMEFIX_WEB_PREFIX}")

# Component types and asset loaders register from static initialisers, so their
# archives are linked whole; CMake knows no way to say that to wasm-ld itself.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Bad input is reported by exceptions in places (the JSON reader): without this a throw aborts.
add_compile_options(-fexceptions)
# Its libc++ has only <experimental/coroutine>, which its clang warns is going away.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
set(HOMEFIX_STB_DIR "${HOMEFIX_WEB_PREFIX}/include/stb")

# The test programs run under node, which has neither threads nor processes here. Those
# that start the game's executable are not built; these filters leave out the tests
# that start a thread or fork.
set(HOMEFIX_WEB_SKIPPED_TESTS app autoplay boot journey)
# The advertising network's own tests wait for its worker thread; here it works inline.
set(HOMEFIX_WEB_TEST_FILTER_ads "*AdInline*:AdLifetime.TheEnginesNetworkIsAddedOnFirstUseAndShutsDownWithTheEngine")
set(HOMEFIX_WEB_TEST_FILTER_audio "-AudioSourceTest.MixingOnAnotherThreadWhileTheGameControlsSources")
set(HOMEFIX_WEB_TEST_FILTER_foundation "-BaseAction.ConcurrentSubscribersAllLand")
set(HOMEFIX_WEB_TEST_FILTER_services "-QueueTest.ItemsFromManyThreadsAllRunOnTheMainThreadEachThreadsInOrder:QueueTest.ADelayedItemRunsInTheFirstFrameThatGameTimeHasAdvancedByItsDelay:QueueTest.WithNoManagerItemsAreDroppedQuietly")
# These kill a child process mid-write, or hold the log's sync thread at a gate.
set(HOMEFIX_WEB_TEST_FILTER_storage "-PrefStoreTest.AKilledProcessLosesNothingItHadStoredAndATransactionIsAllOrNothing:PrefStoreTest.ADamagedDatabaseIsMovedAsideIntactAndTheStoreStartsEmpty:PrefStoreTest.AReadOnlySaveIsPlayedOnAsItIsAndNothingIsMoved:DurabilityTest.NoWriteWaitsForASyncAndTheSyncsAskedMeanwhileAreServedByOne")
