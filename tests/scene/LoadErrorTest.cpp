/*
 * Gives the scene loader malformed text and files and checks the error lines that come back. A
 * table of single mistakes runs through one parameterised test, each beside a good second node,
 * which shows that a bad node leaves its neighbour intact. The other tests cover an unknown scene
 * property, a bad reference in a file on disk, input that yields no scene, and a seeded batch of
 * cut and scrambled text checked only for the form of its errors. The fixture's base points the
 * content root at the fixtures and gathers logged error lines in `logged`, which two of the tests
 * compare with what the loader did.
 */
#include <random>

#include "SceneTestSupport.h"
#include "engine/scene/SceneLoader.h"
#include "support/Cases.h"

using namespace hf;
using namespace scenetest;

namespace {

class LoadErrorTest : public SceneTest {
 protected:
  // Built with the fixture, so before SetUp installs the log sink, and destroyed after TearDown
  // has removed it. Error lines logged while the engine starts or stops therefore don't reach
  // `logged`.
  Engine engine;
};

/// Named by what is wrong ("unknown component type"; the case: UnknownComponentType).
struct ErrorCase : hftest::Case {
  // Must be one complete JSON value with no trailing comma, because it is spliced in as the first
  // element of the "nodes" array.
  std::string node;      // the first node; a second node, "B" with a Marker, always follows
  std::string expected;  // the one error line, or its start when it ends in "..."
};

using OneLineErrors = hftest::Rows<LoadErrorTest, ErrorCase>;

// Each bad input gives exactly one line naming file, node and field; the rest of the
// scene still loads, and the line is also logged.
TEST_P(OneLineErrors, NameFileNodeAndField) {
  const ErrorCase& c = GetParam();
  // The case "node that is not an object" becomes {"nodes": [[1, 2], {"name": "B", ...}]}. The id
  // 7 differs from Marker's default of 0, so finding it later proves that B's field was read and
  // not just that B exists.
  std::string text =
      std::string(R"({"nodes": [)") + c.node + R"(, {"name": "B", "components": [{"type": "Marker", "id": 7}]}]})";
  SceneLoadResult r = LoadSceneText(text, "scenes/T.json", "T", 1);
  // The count may be wrong because there are no errors at all, and front() on an empty vector is
  // undefined, hence the test inside the message.
  ASSERT_EQ(r.errors.size(), 1u) << c.name << (r.errors.empty() ? "" : ": " + r.errors.front());
  std::string expected = c.expected;
  // A bare "..." doesn't count as a prefix: with its dots removed it would be empty, and every
  // line starts with an empty string.
  bool prefix = expected.size() > 3 && expected.ends_with("...");
  if (prefix) {
    // Only the dots go. "not valid JSON (..." is compared as "not valid JSON (", which leaves the
    // wording of the parser's own reason open while file, line and column stay fixed.
    expected.resize(expected.size() - 3);
    EXPECT_TRUE(r.errors[0].starts_with(expected)) << c.name << "\n  got: " << r.errors[0] << "\n want: " << expected;
  } else {
    EXPECT_EQ(r.errors[0], expected) << c.name;
  }
  // Text and order must both match, so an extra error line logged during the load fails here even
  // when the returned list is right.
  EXPECT_EQ(logged, r.errors);
  // ASSERT rather than EXPECT, because the lines below dereference the scene and then B's Marker.
  ASSERT_TRUE(r.scene) << c.name;
  Node* b = r.scene->Find("/B");
  ASSERT_TRUE(b && b->GetComponent<Marker>()) << c.name;
  EXPECT_EQ(b->GetComponent<Marker>()->id, 7);
}

// Gives node A something to refer to: "Child" binds, while "Chlid" or "/A/Child/Deeper" misses.
const char* const kWithChild = R"("children": [{"name": "Child"}])";

// `components` is the inside of the array and `extra` is one or more further members of the node.
// A target of "Chlid" gives {"name": "A", "components": [{"type": "Probe", "target": "Chlid"}],
// "children": [{"name": "Child"}]}. An empty `extra` would leave a comma before the closing brace,
// which is not JSON, and the case would then test the parser instead.
std::string NodeWith(const std::string& components, const std::string& extra = kWithChild) {
  return R"({"name": "A", "components": [)" + components + "], " + extra + "}";
}

// Built at run time because the line holds the full path of the fixture folder, which depends on
// the build. The node in this case has no name of its own, so its path uses the prefab's name,
// /Nope.
std::string MissingPrefabLine() {
  return "scenes/T.json: /Nope: prefab: no prefab \"Nope\" (cannot open " + FixtureRoot("content") +
         "/prefabs/Nope.json)";
}

// Lines read file, node path, field, problem, with a component's field written as Type.field.
// Items count from 0, so in "numbers": [1, "x"] the string is item 1. A bad value inside a prefab
// names the prefab's file but the node's path in the scene, as with /Renamed, while a bad value in
// "set" names the scene file. In the raw strings a \n is two characters: the JSON parser turns it
// into a real newline, and the expected line holds the two characters again.
INSTANTIATE_TEST_SUITE_P(
    SceneFile, OneLineErrors,
    ::testing::Values(
        ErrorCase{"unknown component type", R"({"name": "A", "components": [{"type": "Prob"}]})",
                  R"(scenes/T.json: /A: Prob: unknown component type (did you mean "Probe"?))"},
        ErrorCase{"misspelt field", R"({"name": "A", "components": [{"type": "Probe", "cuont": 1}]})",
                  R"(scenes/T.json: /A: Probe.cuont: unknown field (did you mean "count"?))"},
        ErrorCase{"wrong value type", R"({"name": "A", "components": [{"type": "Probe", "count": "three"}]})",
                  "scenes/T.json: /A: Probe.count: expected a whole number, found a string"},
        ErrorCase{"unknown enumeration name", R"({"name": "A", "components": [{"type": "Probe", "mood": "Happy"}]})",
                  R"(scenes/T.json: /A: Probe.mood: unknown value "Happy")"},
        ErrorCase{"bad list item", R"({"name": "A", "components": [{"type": "Probe", "numbers": [1, "x"]}]})",
                  "scenes/T.json: /A: Probe.numbers: item 1: expected a whole number, found a string"},
        ErrorCase{
            "bad member of a nested record",
            R"({"name": "A", "components": [{"type": "Probe", "tints": [{"color": "red"}]}]})",
            R"(scenes/T.json: /A: Probe.tints: item 0: color: expected a colour "#RRGGBB" or "#RRGGBBAA", found "red")"},
        ErrorCase{"misspelt node path", NodeWith(R"({"type": "Probe", "target": "Chlid"})"),
                  R"(scenes/T.json: /A: Probe.target: no node at "Chlid" (misspelt node path?))"},
        ErrorCase{"misspelt absolute path", NodeWith(R"({"type": "Probe", "target": "/A/Child/Deeper"})"),
                  R"(scenes/T.json: /A: Probe.target: no node at "/A/Child/Deeper" (misspelt node path?))"},
        ErrorCase{"node without the wanted component", NodeWith(R"({"type": "Probe", "other": "Child"})"),
                  R"(scenes/T.json: /A: Probe.other: node "/A/Child" has no Marker)"},
        ErrorCase{"reference that is not a path", NodeWith(R"({"type": "Probe", "target": 5})"),
                  "scenes/T.json: /A: Probe.target: expected a node path, found a number"},
        ErrorCase{"list of references failing part way", NodeWith(R"({"type": "Probe", "targets": ["Child", 7]})"),
                  "scenes/T.json: /A: Probe.targets: item 1: expected a node path, found a number"},
        ErrorCase{"empty path", NodeWith(R"({"type": "Probe", "target": ""})"),
                  "scenes/T.json: /A: Probe.target: empty node path (write null for no reference)"},
        ErrorCase{"missing asset", R"({"name": "A", "components": [{"type": "Probe", "blob": "nothing"}]})",
                  "scenes/T.json: /A: Probe.blob: cannot open blobs/nothing.txt"},
        ErrorCase{"bad enabled flag", R"({"name": "A", "components": [{"type": "Probe", "enabled": "no"}]})",
                  "scenes/T.json: /A: Probe.enabled: expected true or false, found a string"},
        ErrorCase{"component without type", R"({"name": "A", "components": [{"count": 1}]})",
                  R"(scenes/T.json: /A: components: item 0: a component needs a "type" name)"},
        ErrorCase{"misspelt node property", R"({"name": "A", "positon": [0, 0, 0]})",
                  R"(scenes/T.json: /A: positon: unknown node property (did you mean "position"?))"},
        ErrorCase{"short vector", R"({"name": "A", "position": [1, 2]})",
                  "scenes/T.json: /A: position: expected [x, y, z], found a list of 2"},
        ErrorCase{"layer out of range", R"({"name": "A", "layer": 40})",
                  "scenes/T.json: /A: layer: expected 0..31, found 40"},
        ErrorCase{"node without a name", R"({"children": []})",
                  R"(scenes/T.json: /: name: a node has no name (it is called "Unnamed"))"},
        ErrorCase{"node that is not an object", R"([1, 2])", "scenes/T.json: /: expected a node object, found a list"},
        ErrorCase{"children that are not a list", R"({"name": "A", "children": {"name": "C"}})",
                  "scenes/T.json: /A: children: expected a list of nodes, found an object"},
        ErrorCase{"set without a prefab", R"({"name": "A", "set": {}})",
                  "scenes/T.json: /A: set: only a prefab instance can set values inside it"},
        ErrorCase{"missing prefab", R"({"prefab": "Nope"})", MissingPrefabLine()},
        ErrorCase{"set path missing in the prefab", R"({"prefab": "Door", "set": {"Hnadle": {"active": false}}})",
                  R"(scenes/T.json: /Door: set: no node "Hnadle" in prefab "Door" (did you mean "Handle"?))"},
        ErrorCase{"set on a component the node lacks",
                  R"({"prefab": "Door", "set": {"Handle": {"components": {"Fader": {}}}}})",
                  "scenes/T.json: /Door/Handle: Fader: no such component on this node to set values on"},
        ErrorCase{"bad value set on a prefab names the scene file",
                  R"({"prefab": "Door", "set": {"Handle": {"components": {"Probe": {"count": true}}}}})",
                  "scenes/T.json: /Door/Handle: Probe.count: expected a whole number, found a boolean"},
        ErrorCase{"bad value inside a prefab names the prefab file", R"({"prefab": "BadField", "name": "Renamed"})",
                  "prefabs/BadField.json: /Renamed: Probe.speed: expected a number, found a string"},
        ErrorCase{"prefab that is not JSON", R"({"prefab": "NotJson"})",
                  "prefabs/NotJson.json: line 2, column 16: not valid JSON (..."},
        ErrorCase{"prefab that contains itself", R"({"prefab": "Loop"})",
                  R"(prefabs/Loop.json: /Loop/Loop: prefab: prefab "Loop" contains itself)"},
        // Names from the file holding control characters: still one line, each written as an escape.
        ErrorCase{"node property key holding a newline", R"({"name": "A", "posi\ntion": [0, 0, 0]})",
                  R"(scenes/T.json: /A: posi\ntion: unknown node property (did you mean "position"?))"},
        ErrorCase{"node name holding a carriage return",
                  R"({"name": "A\r", "components": [{"type": "Probe", "cuont": 1}]})",
                  R"(scenes/T.json: /A\r: Probe.cuont: unknown field (did you mean "count"?))"},
        ErrorCase{"enumeration name holding a tab", R"({"name": "A", "components": [{"type": "Probe", "mood": "Ha\tppy"}]})",
                  R"(scenes/T.json: /A: Probe.mood: unknown value "Ha\tppy")"},
        ErrorCase{"asset name holding an escape character",
                  R"({"name": "A", "components": [{"type": "Probe", "blob": "no\u001b[2Jthing"}]})",
                  R"(scenes/T.json: /A: Probe.blob: cannot open blobs/no\x1b[2Jthing.txt)"}),
    hftest::CaseName());

TEST_F(LoadErrorTest, UnknownScenePropertyIsReportedAndTheNodesStillLoad) {
  // The good "nodes" list stands beside the misspelt "node", so the load has real content to keep
  // while it reports the stray key.
  SceneLoadResult r = LoadSceneText(R"({"nodes": [{"name": "A"}], "node": []})", "scenes/T.json", "T", 1);
  // No node path appears in the line, since the key belongs to the scene object itself.
  EXPECT_EQ(r.errors,
            (std::vector<std::string>{R"(scenes/T.json: node: unknown scene property (did you mean "nodes"?))"}));
  ASSERT_TRUE(r.scene);
  EXPECT_TRUE(r.scene->Find("/A"));
}

TEST_F(LoadErrorTest, MisspeltNodePathInAFileFailsWithOneLine) {
  SceneLoadResult r = LoadSceneFile("scenes/Misspelt.json", "Misspelt", 1);
  EXPECT_EQ(r.errors,
            (std::vector<std::string>{
                R"(scenes/Misspelt.json: /Canvas/Menu: Probe.target: no node at "NextBttn" (misspelt node path?))"}));
  ASSERT_TRUE(r.scene);
  // The failed reference is left null while its node and component are still created. Find and
  // GetComponent are used unchecked here, so the fixture file must keep a Probe on /Canvas/Menu.
  EXPECT_FALSE(r.scene->Find("/Canvas/Menu")->GetComponent<Probe>()->target);
}

// In contrast to a mistake within one node, trouble at the top level of the file leaves no scene
// at all, and the error line has no node path.
TEST_F(LoadErrorTest, AFileThatCannotBeUsedGivesNoSceneAndOneLine) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"", "scenes/T.json: line 1, column 1: not valid JSON (the file is empty)"},
      {"{\"nodes\": [\n  {\"name\": \"A\",,}\n]}", "scenes/T.json: line 2, column 16: not valid JSON (..."},
      {"[]", "scenes/T.json: expected a scene object {\"nodes\": [...]}, found a list"},
      {"{}", "scenes/T.json: no \"nodes\" list"},
      {R"({"nodes": {"name": "A"}})", "scenes/T.json: \"nodes\": expected a list of nodes, found an object"},
  };
  for (auto& c : cases) {
    SceneLoadResult r = LoadSceneText(c.text, "scenes/T.json", "T", 1);
    EXPECT_FALSE(r.scene) << c.text;
    ASSERT_EQ(r.errors.size(), 1u) << c.text;
    // Drops the dots of an open-ended case. Both kinds of case then share one starts_with check,
    // since a whole line also starts with itself.
    std::string want = c.expected.ends_with("...") ? c.expected.substr(0, c.expected.size() - 3) : c.expected;
    EXPECT_TRUE(r.errors[0].starts_with(want)) << r.errors[0];
  }
  // A file that can't be opened is named twice: by its path within the content folder, as in other
  // errors, and by the full path that was tried.
  SceneLoadResult missing = LoadSceneFile("scenes/Absent.json", "Absent", 1);
  EXPECT_FALSE(missing.scene);
  EXPECT_EQ(missing.errors, (std::vector<std::string>{"scenes/Absent.json: cannot open " + FixtureRoot("content") +
                                                      "/scenes/Absent.json"}));
}

// These inputs have no expected message. What is checked is that each load returns, that each
// error line begins with a file, and that a missing scene comes with a reason.
TEST_F(LoadErrorTest, TruncatedAndGarbledFilesNeverCrashAndEveryLineNamesAFile) {
  std::string good;
  ASSERT_TRUE(ReadTextFile(FixtureRoot("content") + "/scenes/Level01.json", good));
  std::vector<std::string> inputs;
  // Prefixes of 0, 7, 14 and so on bytes, always shorter than the whole file. The first is the
  // empty text.
  for (size_t cut = 0; cut < good.size(); cut += 7) inputs.push_back(good.substr(0, cut));
  // The seed is fixed and the standard defines this generator's output, so a failing input comes
  // back on every run. Taking % of it, instead of using a distribution, keeps the numbers the same
  // across standard libraries.
  std::mt19937 rng(1234);
  // Drawn from JSON's own punctuation, number characters and the letters of null and true, so that
  // a change tends to disturb the structure and not just the text inside a string.
  const std::string noise = "{}[]\",:0-.e/nulltrue ";
  for (int i = 0; i < 300; ++i) {
    std::string g = good;
    // One to four changes. They may hit the same place or put back the same character, so a copy
    // can still be a valid scene, and the checks below allow for that.
    int changes = 1 + static_cast<int>(rng() % 4);
    // The file must not be empty, or the % would divide by zero. The right side of an assignment
    // is evaluated first, so the noise character is drawn before the position, in a fixed order.
    for (int k = 0; k < changes; ++k) g[rng() % g.size()] = noise[rng() % noise.size()];
    inputs.push_back(g);
  }
  // Valid JSON of the wrong shapes, and nesting deeper than any real scene.
  inputs.push_back(
      R"({"nodes": [{"name": 1, "children": [null, 3, {"prefab": []}], "components": [[], {"type": 2}]}]})");
  // Entries of "set" in the wrong form: a number where an object belongs, an empty path, and a
  // path that leads up out of the prefab.
  inputs.push_back(R"({"nodes": [{"prefab": "Door", "set": {"Handle": 3, "": {"components": []}, "../x": {}}}]})");
  // Each of the 1000 nodes opens an object and a list, and the scene adds one of each, which makes
  // 2002 levels. The closing loop matches them exactly, so this is valid JSON and only its depth
  // is unusual.
  std::string deep = R"({"nodes": [)";
  for (int i = 0; i < 1000; ++i) deep += R"({"name": "n", "children": [)";
  for (int i = 0; i < 1000; ++i) deep += "]}";
  inputs.push_back(deep + "]}");

  for (auto& in : inputs) {
    // The last argument turns logging off, which the check after the loop relies on.
    SceneLoadResult r = LoadSceneText(in, "scenes/T.json", "T", 1, false);
    // Level01 and the handwritten inputs may bring in prefabs, whose own errors start with the
    // prefab's file.
    for (auto& line : r.errors)
      EXPECT_TRUE(line.starts_with("scenes/T.json: ") || line.starts_with("prefabs/")) << line;
    if (!r.scene) {
      EXPECT_FALSE(r.errors.empty()) << "a file that gives no scene says why";
    }
  }
  EXPECT_TRUE(logged.empty()) << "quiet loads log nothing";
}

}  // namespace
