#pragma once
// On every button that starts a rewarded advertisement: the button is usable
// only while one is ready (or advertising is off), and a spinning marker, the
// child "AdLoad", shows while it is not.

#include "engine/core/Node.h"
#include "engine/data/ComponentRegistry.h"

class AdButtonStatus : public hf::Component {
  HF_COMPONENT(AdButtonStatus, hf::Component)

 public:
  /// Handler of OnRefreshAdBtn: usable and marker hidden exactly when ready.
  void RefreshAdBtn(bool isLoaded);

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  hf::Ptr<hf::Node> adLoad;
};
