#include "app/Bindings.h"

#include <cstdio>
#include <filesystem>

#include "engine/ads/AdNetwork.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/OneLine.h"
#include "engine/core/Trace.h"
#include "engine/data/Asset.h"
#include "engine/device/Device.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneValidation.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"

namespace hf::app {

void InstallPrefs(const std::string& dataDir) {
  Prefs::Install(PrefStore::Open(dataDir.empty() ? DefaultDataDir() : dataDir));
  Prefs::SetWriteListener(
      [](const std::string& key, const std::string& value) { Trace::Emit("prefs", key + " " + value); });
}

void UninstallPrefs() {
  Prefs::SetWriteListener(nullptr);
  Prefs::Install(nullptr);
}

void ApplyLanguage(const std::string& lang) {
  if (!lang.empty()) Device::SetLanguageOverride(lang);
}

void ApplyAdsMode(AdMode mode, uint64_t seed, bool closeAtEnd) {
  AdNetwork& ads = AdNetwork::Get();
  // Starting from the current settings keeps whatever fields are not assigned here as they were.
  AdNetworkSettings s = ads.Settings();
  s.mode = mode;
  s.seed = seed;
  s.closeAtEnd = closeAtEnd;
  ads.Configure(s);
}

bool BootFirstScene(std::string& error) {
  // A list that cannot be read says why once, here, rather than also in the log.
  std::string listProblem;
  // The sink refers to a local of this function, so it must be removed before that local goes out
  // of scope. Only the first error line is kept; later ones are dropped.
  Log::SetSink([&](bool isError, std::string_view line) {
    if (isError && listProblem.empty()) listProblem = line;
  });
  auto list = SceneList::Current();
  Log::SetSink(nullptr);
  if (!list->problem.empty() || list->Count() == 0) {
    // The most specific reason wins: the list's own problem, then the first error logged while the
    // list was read, and last the plain fact that the file names no scenes.
    error = "no scene to start: " + (!list->problem.empty() ? list->problem
                                     : !listProblem.empty() ? listProblem
                                                            : Assets::PathOf(SceneList::kFile) + " lists none");
    return false;
  }
  SceneManager& scenes = SceneManager::Get();
  auto op = scenes.LoadScene(0);
  if (!op || op->Failed()) {
    error = "cannot start: scene 0 (" + Assets::PathOf(SceneList::FileOf(SceneList::Current()->NameOf(0))) +
            ") could not be loaded";
    return false;
  }
  return true;
}

bool LocateNode(const std::string& path, bool ui, Vector2& out, std::string& error) {
  Engine& engine = Engine::Current();
  Node* n = engine.FindPath(path);
  if (!n) {
    error = "no node \"" + path + "\"";
    return false;
  }
  if (!n->ActiveInHierarchy()) {
    error = "node \"" + path + "\" is not active";
    return false;
  }
  // A UI element is aimed at by its rectangle, whatever the gesture.
  if (RectTransform* rt = RectTransform::Of(n)) {
    out = rt->ScreenCenter();
  } else if (ui) {
    error = "node \"" + path + "\" is not a UI element (no RectTransform)";
    return false;
  } else {
    Camera* cam = Camera::Main();
    if (!cam) {
      error = "no main camera to see \"" + path + "\" through";
      return false;
    }
    Vector3 world = n->Position();
    // The aim is refined in steps: the node's position, replaced by the centre of an enabled
    // collider, replaced in turn by the middle of the renderer's bounds when that collider is a
    // mesh. A disabled collider is ignored, and a mesh without bounds keeps the collider's centre.
    if (auto* c = n->GetComponent<Collider>(); c && c->Enabled()) {
      world = c->WorldCenter();
      // A mesh's own middle is a better aim than its node's origin.
      Vector3 lo, hi;
      if (c->Kind() == ColliderKind::Mesh)
        if (auto* r = n->GetComponent<MeshRenderer>(); r && r->WorldBounds(lo, hi)) world = (lo + hi) * 0.5f;
    }
    Vector3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0) {
      error = "node \"" + path + "\" is behind the main camera";
      return false;
    }
    out = {s.x, s.y};
  }
  float w = static_cast<float>(engine.ScreenWidth()), h = static_cast<float>(engine.ScreenHeight());
  // Both the UI and the camera branch end here. The edges count as on the screen: at a width of
  // 1080, x = 1080 passes and x = 1081 is refused.
  if (out.x < 0 || out.y < 0 || out.x > w || out.y > h) {
    char at[64];
    std::snprintf(at, sizeof at, "(%.0f, %.0f)", out.x, out.y);
    error = "node \"" + path + "\" is off the screen, at " + at;
    return false;
  }
  return true;
}

int PrintPrefs(const std::string& dataDir) {
  std::string dir = dataDir.empty() ? DefaultDataDir() : dataDir;
  std::error_code ec;
  // A data directory named on the command line that is not there is most likely a typo.
  if (!dataDir.empty() && !std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "homefix: data directory %s does not exist\n", dir.c_str());
    return 1;
  }
  // Looking must not create anything: no database means nothing stored.
  if (!std::filesystem::exists(std::filesystem::path(dir) / PrefStore::FileName, ec)) return 0;
  // Read as it is: a game may be playing on it, and a damaged file stays where it is.
  std::string error;
  auto store = PrefStore::OpenForReading(dir, error);
  if (!store) {
    std::fprintf(stderr, "homefix: %s\n", EscapeControls(error).c_str());
    return 1;
  }
  for (auto& [key, value] : store->All()) std::printf("%s\t%s\n", key.c_str(), value.c_str());
  std::fflush(stdout);
  return 0;
}

int ValidateScenes() {
  // The runner prints every fault once; the loaders' own log lines would repeat them.
  Log::SetSink([](bool, std::string_view) {});
  std::vector<std::string> faults = SceneValidation::Run();
  Log::SetSink(nullptr);
  for (auto& f : faults) std::printf("%s\n", f.c_str());
  std::fflush(stdout);
  return faults.empty() ? 0 : 1;
}

}  // namespace hf::app
