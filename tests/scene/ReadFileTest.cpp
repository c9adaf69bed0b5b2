// Whole files as the loaders read them (scenes, meshes, images, tables).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/data/JsonFile.h"
#include "support/Cases.h"

namespace {

struct FileCase : hftest::Case {
  std::string bytes;
};

class ReadFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(ReadFileTest, GivesBackEveryByteOfTheFile) {
  const FileCase& c = GetParam();
  std::string path = (std::filesystem::temp_directory_path() / ("hf_read_" + std::string(c.name))).string();
  // Binary mode, so that no platform rewrites the \r\n or \n bytes on the way to disk.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_TRUE(f);
  std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
  std::fclose(f);
  // Starts out non-empty so that the Empty case proves the old content is replaced, not kept or
  // added to.
  std::string out = "left over";
  EXPECT_TRUE(hf::ReadTextFile(path, out));
  EXPECT_EQ(out, c.bytes);
  std::filesystem::remove(path);
}

// Numbered lines make a lost, repeated or swapped block show up in the comparison.
std::string Large() {
  std::string s;
  for (int i = 0; s.size() < 300000; ++i) s += "v " + std::to_string(i) + " 0.5 -1\n";
  return s;
}

// The length 6 is passed because a string built from the bare literal would end at the zero byte,
// after "a".
INSTANTIATE_TEST_SUITE_P(Files, ReadFileTest,
                         ::testing::Values(FileCase{"Empty", ""}, FileCase{"ZeroBytesAndNoLastNewline", std::string("a\0b\r\nc", 6)},
                                           FileCase{"LargerThanAnyBuffer", Large()}),
                         hftest::CaseName());

TEST(ReadFile, AFileThatIsNotThereIsFalse) {
  std::string out;
  EXPECT_FALSE(hf::ReadTextFile("/nonexistent/hf/file.json", out));
}

}  // namespace
