/*
 * Registers the shared components and a loader for Blob assets at namespace scope, so that both
 * are known by the time a test loads a scene.
 */
#include "SceneTestSupport.h"

#include "engine/scene/LoadErrors.h"

using hftest::EarlyRecorder;
using hftest::Recorder;
using namespace scenetest;

HF_REGISTER_COMPONENT(Recorder)
HF_REGISTER_COMPONENT(EarlyRecorder)
HF_REGISTER_COMPONENT(Marker)
HF_REGISTER_COMPONENT(Probe)
HF_REGISTER_COMPONENT(Fader)
HF_REGISTER_COMPONENT(Keeper)
HF_REGISTER_COMPONENT(FrameRecorder)
HF_REGISTER_COMPONENT(Needy)

namespace {
// The comma expression discards the call's result and yields true, which lets a constant's
// initialiser perform the registration.
[[maybe_unused]] const bool hfBlobLoader =
    (hf::Assets::RegisterLoader<Blob>([](const std::string& name, std::string& error) -> std::shared_ptr<hf::Asset> {
       auto b = std::make_shared<Blob>();
       std::string file = "blobs/" + name + ".txt";
       if (!hf::ReadTextFile(hf::Assets::PathOf(file), b->text)) {
         error = "cannot open " + file;
         return nullptr;
       }
       return b;
     }),
     true);
}  // namespace
