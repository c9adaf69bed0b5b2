/*
 * Checks how records turn into JSON text and back, first on small record types of its own and then
 * through the key-value store. Writing puts out each listed member in a fixed order, so equal
 * records give equal bytes. Reading is all or nothing: members absent from the text keep their
 * values, but one member of the wrong type leaves the whole record untouched and logs a single
 * line. Blank text also returns false, though without a log line, so a caller can't tell from the
 * result alone whether a record was absent or broken.
 */
#include "engine/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include "engine/storage/Prefs.h"
#include "storage/StorageSupport.h"

using namespace hf;
using hftest::ErrorLog;

namespace {

// Shapes like the ones the game stores.
enum class Kind { Fridge = 0, Microwave = 1, Coffee = 2 };
// Enum members go into the text as their numbers, so Kind::Coffee is stored as 2. Renumbering the
// values would change the meaning of text already stored.
HF_ENUM(Kind, {"Fridge", Kind::Fridge}, {"Microwave", Kind::Microwave}, {"Coffee", Kind::Coffee})

struct TaskInfo {
  // The initial values matter: they are what a member keeps when the text does not mention it.
  Kind levelType = Kind::Fridge;
  bool isDone = false;
  int chooseIndex = 0;
  // Compares each member, so a single check reveals a record that was only partly overwritten.
  bool operator==(const TaskInfo&) const = default;
  // The order of the arguments is the order in the text, and their spelling is the member name
  // that reading looks for.
  HF_RECORD(TaskInfo, levelType, isDone, chooseIndex)
};

template <class T>
struct List {
  // Works for plain numbers as well as for records, which may hold lists of their own, as Owned
  // does.
  std::vector<T> target;
  bool operator==(const List&) const = default;
  HF_RECORD(List, target)
};

struct Piece {
  Kind kind = Kind::Fridge;
  int index = 0;
  bool operator==(const Piece&) const = default;
  HF_RECORD(Piece, kind, index)
};

struct Owned {
  Kind kind = Kind::Fridge;
  std::vector<Piece> pieces;
  int switchIndex = 0;
  bool isDefault = false;
  bool operator==(const Owned&) const = default;
  HF_RECORD(Owned, kind, pieces, switchIndex, isDefault)
};

struct Mixed {
  std::string name = "none";
  float volume = 1;
  double exact = 0;
  Piece favourite;
  bool operator==(const Mixed&) const = default;
  HF_RECORD(Mixed, name, volume, exact, favourite)
};

// Reads `text` into a fresh R and writes it back.
template <class R>
std::string Reread(const std::string& text) {
  // Starts from defaults, so whatever comes back in the text was really read. The check is an
  // EXPECT because ASSERT needs a function that returns nothing.
  R r;
  EXPECT_TRUE(FromJson(text, r)) << text;
  return ToJson(r);
}

}  // namespace

TEST(JsonRecordTest, StoredTextsRoundTripByteForByte) {
  struct Case {
    const char* text;
    std::function<std::string(const std::string&)> reread;
  };
  // The numbers are picked for their digits. A float 0.1 widened to double would come out as
  // 0.10000000149011612, and 0.30000000000000004 needs all 17 digits to come back as the same
  // double.
  const Case cases[] = {
      {R"({"target":[3,1,2]})", Reread<List<int>>},
      {R"({"target":[]})", Reread<List<int>>},
      {R"({"levelType":0,"isDone":true,"chooseIndex":0})", Reread<TaskInfo>},
      {R"({"levelType":2,"isDone":false,"chooseIndex":-4})", Reread<TaskInfo>},
      {R"({"target":[{"kind":1,"index":0},{"kind":2,"index":3}]})", Reread<List<Piece>>},
      {R"({"target":[{"kind":1,"pieces":[{"kind":1,"index":2}],"switchIndex":1,"isDefault":true},)"
       R"({"kind":0,"pieces":[],"switchIndex":0,"isDefault":false}]})",
       Reread<List<Owned>>},
      {R"({"name":"say \"hi\"\n厨房","volume":0.1,"exact":0.30000000000000004,"favourite":{"kind":2,"index":7}})",
       Reread<Mixed>},
  };
  for (const Case& c : cases) EXPECT_EQ(c.reread(c.text), c.text);
}

TEST(JsonRecordTest, WritesEveryMemberInDeclarationOrderWithNoWhitespace) {
  EXPECT_EQ(ToJson(TaskInfo{}), R"({"levelType":0,"isDone":false,"chooseIndex":0})");
  EXPECT_EQ(ToJson(TaskInfo{Kind::Coffee, true, 12}), R"({"levelType":2,"isDone":true,"chooseIndex":12})");
  EXPECT_EQ(ToJson(List<int>{{40, 1, -2}}), R"({"target":[40,1,-2]})");
  Mixed mixed;
  mixed.exact = 2.5;
  EXPECT_EQ(ToJson(mixed), R"({"name":"none","volume":1,"exact":2.5,"favourite":{"kind":0,"index":0}})");
  // Bytes that are not UTF-8 must not stop the write.
  Mixed broken;
  broken.name = "bad \xff byte";
  // Looks only for the start of the text at position 0; what stands in for the bad byte is left
  // open.
  EXPECT_EQ(ToJson(broken).rfind(R"({"name":"bad )", 0), 0u);
}

TEST(JsonRecordTest, MissingMembersKeepTheirValuesAndUnknownOnesAreIgnored) {
  TaskInfo info{Kind::Microwave, false, 3};
  // Names are matched by exact case: "LevelType" with a capital L is an unknown member, so its 2
  // is dropped and levelType stays Microwave.
  EXPECT_TRUE(FromJson(R"({"isDone":true,"extra":[1,{"deep":null}],"LevelType":2})", info));
  EXPECT_EQ(info, (TaskInfo{Kind::Microwave, true, 3}));

  EXPECT_TRUE(FromJson("{}", info));
  EXPECT_EQ(info, (TaskInfo{Kind::Microwave, true, 3}));
  // Nesting up to the limit is read; brackets inside strings are text, not nesting.
  EXPECT_TRUE(FromJson(R"({"extra":)" + std::string(127, '[') + std::string(127, ']') + "}", info));
  // The escaped quote is the point here. A depth counter that took it for the end of the string
  // would count the 500 brackets and refuse the text. The 127 arrays above make 128 levels
  // together with the object around them, exactly the limit.
  EXPECT_TRUE(FromJson(R"({"extra":"\")" + std::string(500, '[') + R"("})", info));

  // A nested record read from an object replaces only the members it names.
  Mixed m;
  m.favourite = {Kind::Coffee, 9};
  EXPECT_TRUE(FromJson(R"({"favourite":{"index":1}})", m));
  EXPECT_EQ(m.favourite, (Piece{Kind::Coffee, 1}));
  // A list is replaced as a whole, its records starting from their defaults.
  List<Piece> list{{{Kind::Coffee, 5}, {Kind::Coffee, 6}}};
  // The two old entries are gone, and the new one has Fridge as its kind, not the Coffee of the
  // entry that held its place.
  EXPECT_TRUE(FromJson(R"({"target":[{"index":1}]})", list));
  EXPECT_EQ(list.target, (std::vector<Piece>{{Kind::Fridge, 1}}));
}

TEST(JsonRecordTest, UnreadableTextLeavesTheWholeRecordAsItWasWithOneLine) {
  struct Case {
    std::string text;
    const char* mentions;  // what the error line must name besides the record type
  };
  const std::vector<Case> cases = {
      {R"({"isDone":tru)", "not JSON"},
      {R"({"isDone":true} trailing)", "not JSON"},
      {"\xff\xfe{}", "not JSON"},
      {R"([1,2,3])", "object"},
      {R"("just a string")", "object"},
      {R"({"isDone":1})", "isDone"},
      {R"({"isDone":null})", "isDone"},
      {R"({"levelType":1,"isDone":true,"chooseIndex":"2"})", "chooseIndex"},  // good members first: still nothing
      {R"({"levelType":"Blender"})", "levelType"},
      {R"({"chooseIndex":1.5})", "chooseIndex"},
      {R"({"chooseIndex":[1]})", "chooseIndex"},
      {std::string(100000, '['), "nested deeper than 128"},
      // Well-formed, but deep enough to exhaust the stack of a reader that follows it.
      {R"({"extra":)" + std::string(100000, '[') + std::string(100000, ']') + "}", "nested deeper than 128"},
  };
  // Differs from a default TaskInfo in levelType and chooseIndex, so a reader that reset the
  // record on failure would be caught as well as one that filled it halfway.
  const TaskInfo before{Kind::Microwave, false, 3};
  for (const Case& c : cases) {
    // Some texts are 100000 characters or longer, so only their first 60 go into a failure
    // message.
    SCOPED_TRACE(c.text.substr(0, 60));
    TaskInfo info = before;
    ErrorLog log;
    EXPECT_FALSE(FromJson(c.text, info, "Scene1Microwave_0"));
    EXPECT_EQ(info, before);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("TaskInfo"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("Scene1Microwave_0"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(c.mentions), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << "one line";
  }
}

TEST(JsonRecordTest, ABadMemberDeepInsideListsAndNestedRecordsRejectsAll) {
  // Filled down to the innermost list, so a change at any level would make the comparison fail.
  const List<Owned> before{{{Kind::Coffee, {{Kind::Coffee, 1}}, 1, false}}};
  const char* texts[] = {
      R"({"target":[{"kind":1,"pieces":[{"kind":1,"index":"2"}]}]})",
      R"({"target":[{"kind":1},{"pieces":{"kind":1}}]})",
      R"({"target":[{"kind":1},7]})",
      R"({"target":{"kind":1}})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    auto list = before;
    ErrorLog log;
    EXPECT_FALSE(FromJson(text, list));
    EXPECT_EQ(list, before);
    ASSERT_EQ(log.lines.size(), 1u);
    // Whatever the depth of the bad value, the line has to name the outermost member it lies
    // under.
    EXPECT_NE(log.lines[0].find("target"), std::string::npos) << log.lines[0];
  }
}

TEST(JsonRecordTest, BlankTextIsAbsentWithoutALogLine) {
  TaskInfo info{Kind::Coffee, true, 1};
  ErrorLog log;
  // One log serves all three texts, so it must still be empty after the last of them.
  for (const char* text : {"", "  ", "\n\t"}) EXPECT_FALSE(FromJson(text, info));
  EXPECT_EQ(info, (TaskInfo{Kind::Coffee, true, 1}));
  EXPECT_TRUE(log.lines.empty());
}

TEST(JsonRecordTest, RecordsInTheStoreUnderAKey) {
  Prefs::Install(PrefStore::InMemory());
  TaskInfo info{Kind::Coffee, true, 2};
  Prefs::SetRecord("Scene3Coffee_0", info);
  EXPECT_EQ(Prefs::GetString("Scene3Coffee_0"), R"({"levelType":2,"isDone":true,"chooseIndex":2})");

  TaskInfo read;
  EXPECT_TRUE(Prefs::GetRecord("Scene3Coffee_0", read));
  EXPECT_EQ(read, info);

  ErrorLog log;
  // Three reads fail on the same record: a missing key and an int under the key stay silent,
  // because neither is stored text, while a string with a wrong member logs one line that names
  // the key.
  TaskInfo untouched{Kind::Microwave, false, 5};
  EXPECT_FALSE(Prefs::GetRecord("Absent", untouched));
  Prefs::SetInt("AnInt", 4);
  EXPECT_FALSE(Prefs::GetRecord("AnInt", untouched));
  EXPECT_TRUE(log.lines.empty());
  Prefs::SetString("Broken", R"({"isDone":"yes"})");
  EXPECT_FALSE(Prefs::GetRecord("Broken", untouched));
  EXPECT_EQ(untouched, (TaskInfo{Kind::Microwave, false, 5}));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Broken"), std::string::npos) << log.lines[0];
  Prefs::Install(nullptr);
}
