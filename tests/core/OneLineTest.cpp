/*
 * Checks the helpers that keep text on one line, first as plain functions over tables of cases and
 * then through the log. EscapeControls rewrites control characters in place, FoldLines joins a
 * report of several lines, and the last test swaps in a log sink to see what Log passes on.
 */
#include "engine/core/OneLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

struct EscapeCase {
  const char* name;
  std::string text;
  std::string escaped;
};
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeControls : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeControls, WritesEachAsAnEscapeAndKeepsTheRest) {
  const EscapeCase& c = GetParam();
  EXPECT_EQ(hf::EscapeControls(c.text), c.escaped);
  // HoldsControls must answer true exactly when escaping would change the text.
  EXPECT_EQ(hf::HoldsControls(c.text), c.escaped != c.text);
  // Twice is once: text escaped at a site and again where the line leaves reads the same.
  EXPECT_EQ(hf::EscapeControls(hf::EscapeControls(c.text)), c.escaped);
  EXPECT_EQ(hf::Quoted(c.text), "\"" + c.escaped + "\"");
}

INSTANTIATE_TEST_SUITE_P(
    OneLine, EscapeControls,
    ::testing::Values(EscapeCase{"plain", "Microwave_0", "Microwave_0"},
                      EscapeCase{"newline", "wood\n2", "wood\\n2"},
                      EscapeCase{"carriage_return_and_tab", "a\r\tb", "a\\r\\tb"},
                      EscapeCase{"nul_and_escape", std::string("a\0b\x1b[2J", 7), "a\\x00b\\x1b[2J"},
                      EscapeCase{"delete", "a\x7f", "a\\x7f"},
                      EscapeCase{"next_line_c1", "a\xc2\x85z", "a\\u0085z"},
                      EscapeCase{"line_and_paragraph_separators", "a\xe2\x80\xa8z\xe2\x80\xa9", "a\\u2028z\\u2029"},
                      EscapeCase{"other_utf8_kept", "\xe5\xae\xa2\xe5\x8e\x85 \xc2\xa0\xe2\x80\x94", "\xe5\xae\xa2\xe5\x8e\x85 \xc2\xa0\xe2\x80\x94"},
                      EscapeCase{"backslashes_and_quotes_kept", R"(a\n"b")", R"(a\n"b")"},
                      EscapeCase{"cut_sequence_at_the_end", "a\xc2", "a\xc2"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FoldCase {
  const char* name;
  std::string report;
  std::string line;
};
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class FoldLines : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldLines, JoinsAReportOfSeveralLinesIntoOne) { EXPECT_EQ(hf::FoldLines(GetParam().report), GetParam().line); }

// In the third case the lines holding only a carriage return or a tab drop out and the spaces
// round "second" are trimmed, leaving two pieces joined by "; ". Controls left inside a piece are
// escaped.
INSTANTIATE_TEST_SUITE_P(
    OneLine, FoldLines,
    ::testing::Values(
        FoldCase{"one_line", "disk I/O error", "disk I/O error"},
        FoldCase{"quick_check_report",
                 "*** in database main ***\nOn tree page 6 cell 1: Rowid 0 out of order\nFragmentation of 1545 bytes",
                 "*** in database main ***; On tree page 6 cell 1: Rowid 0 out of order; Fragmentation of 1545 bytes"},
        FoldCase{"crlf_blank_lines_and_indents", "first\r\n\r\n   second  \n\t\n", "first; second"},
        FoldCase{"control_inside_a_line", "bad\x01name\nnext", "bad\\x01name; next"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OneLineLog, AnErrorQuotingANewlineReachesTheLogAsOneLine) {
  std::vector<std::string> lines;
  hf::Log::SetSink([&](bool, std::string_view line) { lines.emplace_back(line); });
  hf::Log::Error("scenes/Level01.json: /Room: material \"wood\n2\": not found");
  hf::Log::Info("language\tEnglish");
  // The sink refers to the local vector, so it must be removed before the test returns.
  hf::Log::SetSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{R"(scenes/Level01.json: /Room: material "wood\n2": not found)",
                                             R"(language\tEnglish)"}));
}

}  // namespace
