#pragma once
// Rows of a table test. Each row carries the name gtest gives its case, so the name a
// failure prints (and CTest lists) says which row it is and stays the same from one
// build to the next: without one, CTest names a case by the bytes of its value.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

namespace hftest {

/// The base of a table's row: {"Name", fields...} in a table reads as before.
struct Case {
  Case(const char* name) : name(name) {}  // implicit, so a row starts with its name
  const char* name;
  // gtest prints a row (in "where GetParam() = ...") by its name. A PrintTo taking the
  // base would lose to gtest's own template for the derived row; operator<< does not.
  friend std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }
};

/// Names each case after its row: INSTANTIATE_TEST_SUITE_P(Rows, SomeTest, Values(...), CaseName()).
struct CaseName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return Identifier(info.param.name);
  }
  /// A name gtest takes (letters, digits and '_') as it is; words become one: "unknown
  /// component type" -> "UnknownComponentType".
  static std::string Identifier(const std::string& words) {
    auto fits = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
    if (!words.empty() && std::all_of(words.begin(), words.end(), fits)) return words;
    std::string out;
    bool upper = true;
    for (char ch : words) {
      if (fits(ch)) {
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        upper = false;
      } else {
        upper = true;
      }
    }
    return out;
  }
};

/// A screen the game runs on, named by its size ("1080x1920").
struct ScreenSize {
  int width, height;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
  friend std::ostream& operator<<(std::ostream& os, const ScreenSize& s) { return os << s.Name(); }
};

/// The phone shapes every task's autoplay must win on: the usual 9:16 and a taller 9:20.
inline auto PhoneScreens() {
  return ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1080, 2400});
}

struct ScreenName {
  std::string operator()(const ::testing::TestParamInfo<ScreenSize>& info) const { return info.param.Name(); }
};

/// A fixture run once per row of a table: using SomeBrokenTest = Rows<SomeTest, BrokenScene>.
template <class Fixture, class Row>
class Rows : public Fixture, public ::testing::WithParamInterface<Row> {};

/// A fixture run at each screen size of its table, the size set before the test loads
/// its level. Instantiate with PhoneScreens() (or other sizes) and ScreenName().
template <class Fixture>
class AtScreenSize : public Rows<Fixture, ScreenSize> {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    this->engine.SetScreenSize(this->GetParam().width, this->GetParam().height);
  }
};

}  // namespace hftest
