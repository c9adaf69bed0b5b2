// Sampled values as an animator applies them: by key, in key order, the last
// value written for a key winning.

#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/AnimationClip.h"

namespace {

TEST(PoseValues, TheLastValueOfAKeyWinsAndKeysReadInOrder) {
  hf::Node* a = reinterpret_cast<hf::Node*>(0x1000);
  hf::Node* b = reinterpret_cast<hf::Node*>(0x2000);
  hf::PoseValues pose;
  pose.Set({b, 1}, {1, 0, 0});
  pose.Set({a, 2}, {2, 0, 0});
  pose.Set({b, 1}, {3, 0, 0});  // the same key again, as a second track for it
  pose.Set({a, 0}, {4, 0, 0});
  std::vector<hf::PoseValues::Item> read(pose.begin(), pose.end());
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].first, (hf::PoseValues::Key{a, 0}));
  EXPECT_EQ(read[1].first, (hf::PoseValues::Key{a, 2}));
  EXPECT_EQ(read[2].first, (hf::PoseValues::Key{b, 1}));
  EXPECT_EQ(read[2].second, (hf::Vector3{3, 0, 0}));
  ASSERT_TRUE(pose.Find({b, 1}));
  EXPECT_EQ(*pose.Find({b, 1}), (hf::Vector3{3, 0, 0}));
  EXPECT_FALSE(pose.Has({b, 0}));
  pose.Set({b, 0}, {5, 0, 0});  // written after a read: found too
  EXPECT_TRUE(pose.Has({b, 0}));
  pose.clear();
  EXPECT_EQ(pose.begin(), pose.end());
}

}  // namespace
