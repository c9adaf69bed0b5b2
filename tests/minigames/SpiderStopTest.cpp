// The waiting spider's stopPos is a world position, so each level that has a web
// sets it for its own placement: the spider hides at the same point of its web as
// the prefab places it, whatever the room. A point left in the web's own space
// (by the room's origin) is reported by the scene checks.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/data/Asset.h"
#include "game/minigames/spiderweb/SpiderController.h"
#include "game/minigames/spiderweb/SpiderWeb.h"
#include "minigames/MiniGameSupport.h"

using namespace hftest;

namespace {

class SpiderStopTest : public MiniGameTest {
 protected:
  /// The waiting spider's stop as the prefab has it: in the web's own space.
  static hf::Vector3 PrefabStop() {
    hf::Json prefab = PrefabJson("SpiderWeb");
    for (const hf::Json& c : NodeAt(prefab, "Spiders/Waiter")["components"])
      if (c["type"] == "SpiderController") return {c["stopPos"][0], c["stopPos"][1], c["stopPos"][2]};
    return {};
  }
  static hf::Json Level(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "scenes/Level%02d.json", i);
    std::ifstream in(hf::Assets::PathOf(name));
    return hf::Json::parse(in);
  }
  SpiderController* Waiter() {
    hf::Node* n = Find("/LevelBase/Level/SpiderWeb/Spiders/Waiter");
    return n ? n->GetComponent<SpiderController>() : nullptr;
  }
};

TEST_F(SpiderStopTest, EveryLevelsWaiterHidesWhereThePrefabPutsItOnItsWeb) {
  const hf::Vector3 local = PrefabStop();
  int webs = 0;
  for (int i = 1; i <= 40; ++i) {
    hf::Json level = Level(i);
    if (level.dump().find("\"SpiderWeb\"") == std::string::npos) continue;
    SCOPED_TRACE("level " + std::to_string(i));
    ++webs;
    LoadJson(level);
    SpiderController* waiter = Waiter();
    ASSERT_TRUE(waiter);
    hf::Vector3 want = waiter->GetNode()->Parent()->TransformPoint(local);
    EXPECT_LT(hf::Vector3::Distance(waiter->stopPos, want), 1e-3f);
  }
  EXPECT_GT(webs, 0) << "no level has a web";
}

TEST_F(SpiderStopTest, AStopLeftInTheWebsOwnSpaceIsReported) {
  Load({{"SpiderWeb", "", {3.5f, 2.8f, 0}, {0, 90, 0}}});  // the prefab's point, as a world point
  bool reported = false;
  for (const std::string& f : Faults())
    reported = reported || (f.find("Spiders/Waiter") != std::string::npos && f.find("stopPos") != std::string::npos);
  EXPECT_TRUE(reported);
}

}  // namespace
