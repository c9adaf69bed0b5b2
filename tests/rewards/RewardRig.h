/*
 * Builds node trees directly in C++, sets the component fields and then hands the scene to the
 * engine, keeping raw pointers to the nodes a test wants to inspect. A test usually stores its
 * records first, starts a rig, drives it with events, clicks or engine time, and reads the outcome
 * from the nodes, the store or the lines of HubLog. The store, the log sink, the object pool and
 * the event hub are shared by all tests of a run, so the fixture resets the first three around
 * each test and HubLog removes its own subscriptions.
 */
#pragma once
// Small scenes built in code for the reward and build-screen tests: an icon
// manager with one distinct sprite per variant, a build screen with a handful
// of types, and a fixture that gives each test a fresh engine and store.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/foundation/BaseAction.h"
#include "game/foundation/Data.h"
#include "game/foundation/LocalData.h"
#include "game/foundation/ObjectPool.h"
#include "game/foundation/ParticleSystemStatus.h"
#include "game/foundation/Serialization.h"
#include "game/rewards/BuildContent.h"
#include "game/rewards/BuildItem.h"
#include "game/rewards/BuildManager.h"
#include "game/rewards/BuildOtherContent.h"
#include "game/rewards/BuildTab.h"
#include "game/rewards/IconManager.h"

namespace rewardtest {

inline LevelRewardInfo Piece(FurnitureType t, int index) { return {t, index}; }

// Each index becomes a piece of the same type, in the order given and with duplicates kept. The
// chosen index is stored as it is, without a check that such a piece is among those unlocked.
inline UnlockedRewardInfo Owned(FurnitureType t, std::vector<int> indices, int switchIndex, bool isDefault) {
  UnlockedRewardInfo r;
  r.furnitureType = t;
  for (int i : indices) r.unlockedInfos.push_back({t, i});
  r.switchIndex = switchIndex;
  r.isDefault = isDefault;
  return r;
}

/// Every hub event of the build screen, as "<event> <type> <value>" lines.
struct HubLog {
  std::vector<std::string> lines;
  static std::string Name(FurnitureType t) { return hf::EnumName(t); }
  void Init(FurnitureType t, UnlockedRewardInfo r) {
    // Writes down the number of unlocked pieces and not their indices: a record with two pieces
    // gives a line ending in 2, whichever two they are.
    lines.push_back("Init " + Name(t) + " " + std::to_string(r.unlockedInfos.size()));
  }
  void Switch(FurnitureType t, int v) { lines.push_back("Switch " + Name(t) + " " + std::to_string(v)); }
  void Tip(FurnitureType t, int v) { lines.push_back("Tip " + Name(t) + " " + std::to_string(v)); }
  void Handle(FurnitureType t, int v) { lines.push_back("Handle " + Name(t) + " " + std::to_string(v)); }
  // Only events raised after construction are seen, so a log that should include the events of a
  // starting scene has to exist before that scene is activated.
  HubLog() {
    BaseAction::OnInitBuildContent.Subscribe(this, &HubLog::Init);
    BaseAction::OnSwitchFurniture.Subscribe(this, &HubLog::Switch);
    BaseAction::OnNewBuildTip.Subscribe(this, &HubLog::Tip);
    BaseAction::OnHandleNewBuild.Subscribe(this, &HubLog::Handle);
  }
  // The hub is static and outlives this object, so each subscription made in the constructor is
  // removed here; one left behind would call into a destroyed log.
  ~HubLog() {
    BaseAction::OnInitBuildContent.Unsubscribe(this, &HubLog::Init);
    BaseAction::OnSwitchFurniture.Unsubscribe(this, &HubLog::Switch);
    BaseAction::OnNewBuildTip.Unsubscribe(this, &HubLog::Tip);
    BaseAction::OnHandleNewBuild.Unsubscribe(this, &HubLog::Handle);
  }
  // A copy would share the lines so far but have no subscriptions of its own, so copying is ruled
  // out.
  HubLog(const HubLog&) = delete;
  HubLog& operator=(const HubLog&) = delete;
};

/// A fresh engine, an empty in-memory store and the run's static state reset.
class RewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hf::Prefs::Install(nullptr);
    LocalData::gameCount = 0;
    LocalData::levelList.clear();
    ObjectPool::Instance().ClearPools();
    // The sink captures the fixture and keeps error lines only. Each line arrives as a view and is
    // copied into a string, so it can be read after the log call has returned.
    hf::Log::SetSink([this](bool isError, std::string_view line) {
      if (isError) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    // The sink points at this fixture, so it has to go before the fixture is destroyed.
    hf::Log::SetSink(nullptr);
    // TearDown runs before the members are destroyed, so the pools are emptied while the engine
    // still exists.
    ObjectPool::Instance().ClearPools();
  }

  template <class R>
  void Store(const std::string& key, const std::vector<R>& list) {
    hf::Prefs::SetRecord(key, Serialization<R>(list));
  }
  template <class R>
  std::vector<R> Stored(const std::string& key) {
    Serialization<R> s;
    // A missing or unreadable record is noted as a failure under its key, and the test carries on
    // with whatever the wrapper holds.
    EXPECT_TRUE(hf::Prefs::GetRecord(key, s)) << key;
    return s.target;
  }

  hf::Engine engine;
  std::vector<std::string> errors;
};

/// Adds an icon manager root with `count` distinct sprites in every list.
inline IconManager* AddIcons(hf::Scene& scene, int count = 5) {
  auto* icons = scene.CreateRoot("IconManager")->AddComponent<IconManager>();
  // Each sprite gets a texture of its own, so two icons are the same pointer only if type and
  // index agree. With the default count, indices 0 to 4 are valid for each type.
  for (auto* list :
       {&icons->floorIcons, &icons->wallIcons, &icons->bedIcons, &icons->chairIcons, &icons->curtainIcons,
        &icons->carpetIcons, &icons->windowIcons, &icons->muralIcons, &icons->toyIcons, &icons->otherIcons})
    for (int i = 0; i < count; ++i) list->push_back(hf::Sprite::Create(std::make_shared<hf::Texture>()));
  return icons;
}

inline hf::Node* UiChild(hf::Node* parent, const std::string& name, hf::Vector2 size = {100, 100}) {
  hf::Node* n = parent->CreateChild(name);
  n->AddComponent<hf::RectTransform>()->sizeDelta = size;
  return n;
}

/// A list item: a toggle with a BuildItem, an "Icon" image and a hidden "Tip".
inline hf::Node* MakeItem(hf::Node* parent, const std::string& name) {
  hf::Node* item = UiChild(parent, name);
  item->AddComponent<hf::Image>();
  item->AddComponent<hf::Toggle>();
  item->AddComponent<BuildItem>();
  UiChild(item, "Icon")->AddComponent<hf::Image>();
  UiChild(item, "Tip")->SetActive(false);
  return item;
}

/// A build screen with the types given, each with `models` variant models, in tab and area order.
struct BuildRig {
  // The position in this list sets the tab order, the place of the model and the camera point.
  // Each type should appear once, because `lists` holds a single page per type.
  std::vector<FurnitureType> types;
  int models = 4;

  // Holds the scene between Build and Start only. Start moves it into the engine and leaves this
  // null, while the node pointers below go on pointing into the scene.
  std::unique_ptr<hf::Scene> scene;
  hf::Node* furnitureModel = nullptr;
  hf::Node* tabs = nullptr;
  hf::Node* map = nullptr;
  hf::Node* camera = nullptr;
  hf::Node* defaultPoint = nullptr;
  hf::Node* panel = nullptr;
  hf::Node* closeBtn = nullptr;
  hf::Node* effectTemplate = nullptr;
  BuildManager* manager = nullptr;
  std::map<FurnitureType, hf::Node*> lists;  // the page of each type's list

  explicit BuildRig(std::vector<FurnitureType> t, int modelCount = 4) : types(std::move(t)), models(modelCount) {}

  // Builds without activating, so a test can still change fields or nodes before the components
  // start.
  void Build(hf::Engine& engine) {
    scene = engine.NewScene("Build", 41);
    AddIcons(*scene);
    furnitureModel = scene->CreateRoot("FurnitureModel");
    map = scene->CreateRoot("Map");
    defaultPoint = scene->CreateRoot("CameraDefaultPoint");
    defaultPoint->SetLocalPosition({0, 5, -8});
    defaultPoint->SetLocalEulerAngles({20, 0, 0});
    // The camera hangs below the default point with no offset of its own, so it starts exactly at
    // that point's position and angle.
    camera = defaultPoint->CreateChild("Main Camera");
    effectTemplate = scene->CreateRoot("SwitchEffect");
    auto* fx = effectTemplate->AddComponent<hf::ParticleEffect>();
    fx->duration = 0.2f;
    fx->loop = false;
    fx->startLifetime = 0.2f;
    // With no steady emission and no loop, particles come from the burst alone. A duration and a
    // lifetime of 0.2 s each let the effect end after about 0.4 s of engine time.
    fx->emissionRate = 0;
    fx->bursts = {{0, 5}};
    effectTemplate->AddComponent<ParticleSystemStatus>();
    effectTemplate->SetActive(false);

    hf::Node* canvas = scene->CreateRoot("Canvas");
    canvas->AddComponent<hf::Canvas>();
    canvas->AddComponent<hf::RectTransform>()->sizeDelta = {1080, 1920};
    panel = UiChild(canvas, "SwitchContent", {1080, 800});
    auto* panelRect = hf::RectTransform::Of(panel);
    // Anchored to the middle of the lower edge. With a centred pivot, the panel of height 800
    // placed at -400 has its top exactly on that edge and so starts out of view.
    panelRect->anchorMin = panelRect->anchorMax = {0.5f, 0};
    panelRect->anchoredPosition = {0, -400};
    closeBtn = UiChild(panel, "CloseBtn");
    closeBtn->SetActive(false);
    tabs = UiChild(panel, "Tabs");
    // The group has to exist before the loop below, where each tab looks it up to join it.
    tabs->AddComponent<hf::ToggleGroup>();
    hf::Node* pages = UiChild(panel, "Lists");
    hf::Node* itemTemplate = MakeItem(pages, "ItemTemplate");
    itemTemplate->SetActive(false);

    for (size_t i = 0; i < types.size(); ++i) {
      FurnitureType t = types[i];
      std::string name = hf::EnumName(t);
      hf::Node* typeNode = furnitureModel->CreateChild(name);
      hf::Node* modelsNode = typeNode->CreateChild("Models");
      for (int m = 0; m < models; ++m) {
        hf::Node* model = modelsNode->CreateChild(name + std::to_string(m));
        // Models of the type Other carry an effect point each, in addition to the one that each
        // type node gets below.
        if (t == FurnitureType::Other) model->CreateChild("Effect")->SetLocalPosition({0, 1, 0});
        // All models start hidden, so what Shown returns later was switched on by the code under
        // test.
        model->SetActive(false);
      }
      typeNode->CreateChild("Effect")->SetLocalPosition({0, 1, 0});
      typeNode->SetLocalPosition({static_cast<float>(i) * 3, 0, 0});

      hf::Node* area = map->CreateChild("Area" + name);
      hf::Node* point = area->CreateChild("CameraPoint");
      // Each camera point stands at the same x as its type's node, and the yaw grows by 10 degrees
      // per type: the third type sits at x = 6 with a yaw of 20. The poses differ, so a test can
      // tell which point the camera went to.
      point->SetLocalPosition({static_cast<float>(i) * 3, 2, -3});
      point->SetLocalEulerAngles({30, static_cast<float>(i) * 10, 0});

      hf::Node* tab = UiChild(tabs, name);
      auto* toggle = tab->AddComponent<hf::Toggle>();
      toggle->SetGroup(tabs->GetComponent<hf::ToggleGroup>());
      // Only the first tab starts switched on, and no change event is sent while the tree is still
      // incomplete.
      toggle->SetIsOnWithoutNotify(i == 0);
      tab->AddComponent<BuildTab>()->furnitureType = t;
      UiChild(tab, "Tip")->SetActive(false);
      tab->SetActive(false);

      hf::Node* page = UiChild(pages, name);
      hf::Node* content = UiChild(page, "Content");
      // Other gets its own list component and an empty content node. The remaining types get a
      // toggle group and one ready item that is already selected.
      if (t == FurnitureType::Other) {
        auto* list = page->AddComponent<BuildOtherContent>();
        list->content = hf::RectTransform::Of(content);
        list->itemTemplate = itemTemplate;
        list->models = modelsNode;
      } else {
        auto* group = content->AddComponent<hf::ToggleGroup>();
        hf::Node* first = MakeItem(content, "Item0");
        first->GetComponent<hf::Toggle>()->SetGroup(group);
        first->GetComponent<hf::Toggle>()->SetIsOnWithoutNotify(true);
        auto* list = page->AddComponent<BuildContent>();
        list->content = hf::RectTransform::Of(content);
        list->furnitureType = t;
        list->itemTemplate = itemTemplate;
        list->models = modelsNode;
      }
      lists[t] = page;
    }

    manager = scene->CreateRoot("BuildManager")->AddComponent<BuildManager>();
    manager->furnitureModel = furnitureModel;
    manager->closeBtn = closeBtn;
    manager->switchContent = panelRect;
    manager->tabs = tabs;
    manager->map = map;
    manager->mainCamera = camera;
    manager->cameraDefaultPoint = defaultPoint;
    manager->switchEffect = effectTemplate;
  }

  /// Builds and activates the scene: lists and tabs are created first, then the manager.
  void Start(hf::Engine& engine) {
    // Leaves `scene` empty, so a second start needs a new Build, which is part of this call.
    Build(engine);
    engine.ActivateScene(std::move(scene));
  }

  hf::Node* Model(FurnitureType t, int i) const {
    // Finds the model by its position below "Models", which equals the number in its name because
    // Build creates them in order.
    return furnitureModel->Find(std::string(hf::EnumName(t)) + "/Models")->GetChild(i);
  }
  /// Indices of the shown models of a type.
  std::vector<int> Shown(FurnitureType t) const {
    std::vector<int> out;
    for (int i = 0; i < models; ++i)
      if (Model(t, i)->ActiveSelf()) out.push_back(i);
    return out;
  }
  hf::Node* Tab(FurnitureType t) const { return tabs->Find(hf::EnumName(t)); }
  BuildTab* TabOf(FurnitureType t) const { return Tab(t)->GetComponent<BuildTab>(); }
  // `at` throws for a type the rig was not built with, where the index operator would quietly add
  // a null page.
  hf::Node* Content(FurnitureType t) const { return lists.at(t)->Find("Content"); }
  hf::Node* Item(FurnitureType t, int i) const { return Content(t)->GetChild(i); }
  hf::Toggle* ItemToggle(FurnitureType t, int i) const { return Item(t, i)->GetComponent<hf::Toggle>(); }
  // Meant for types other than Other, whose page carries a BuildOtherContent instead.
  BuildContent* List(FurnitureType t) const { return lists.at(t)->GetComponent<BuildContent>(); }
  BuildOtherContent* OtherList() const { return lists.at(FurnitureType::Other)->GetComponent<BuildOtherContent>(); }
  hf::Node* Effect(FurnitureType t) const { return furnitureModel->Find(std::string(hf::EnumName(t)) + "/Effect"); }
};

}  // namespace rewardtest
