/*
 * Turns the command-line arguments into an Options value or a one-line error. ParseCommandLine
 * first settles the subcommand, then looks up each option in the PlayFlags table, whose entries
 * check and store their own values with the Parse helpers. Rules that involve two options are
 * checked after the last argument, so the order in which options are given does not matter. The
 * caller's Options is written only on success.
 */
#include "app/Options.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace hf::app {

namespace {

bool ParseInt(const std::string& s, int64_t& out) {
  if (s.empty()) return false;
  // strtoll reports overflow through errno but never clears it, so an old error would otherwise
  // make a good number fail. The test of *end refuses trailing text: "12x" stops at the "x".
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseUnsigned(const std::string& s, uint64_t& out) {
  // The sign is refused first because strtoull accepts one: it would turn "-1" into
  // 18446744073709551615 instead of failing.
  if (s.empty() || s[0] == '-' || s[0] == '+') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod also reads "inf" and "nan", which the finiteness test refuses. Its range error covers
  // numbers too small as well as too large, so "1e-400" is refused too.
  if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find_first_of("xX");
  if (x == std::string::npos) return false;
  int64_t a = 0, b = 0;
  // "1080x1920" splits at index 4 into 1080 and 1920. A second "x" stays in the right part and
  // makes it fail, as does an empty side such as in "1080x".
  if (!ParseInt(s.substr(0, x), a) || !ParseInt(s.substr(x + 1), b)) return false;
  // Beyond this no GL implementation here will give us a framebuffer.
  if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
  // The range was checked on the 64-bit values, so these casts cannot lose digits; width and
  // height stay untouched when the size is refused.
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// One option: its name, whether it takes a value, what it is for (in the error), and how it applies.
struct Flag {
  const char* name;
  const char* valueHint;  // null for a switch
  // Returns false to refuse the value, upon which the parser builds its message from valueHint.
  // For a switch the result is not looked at and the string is empty.
  std::function<bool(Options&, const std::string&)> apply;
};

const std::vector<Flag>& PlayFlags() {
  // Built once and never changed, so the pointers FindFlag returns stay valid. Entries for
  // directories, files and names store the value and return whether it is non-empty, which makes
  // "--data-dir=" an error. Switches return the true they have just assigned.
  static const std::vector<Flag> flags = {
      {"--headless", nullptr, [](Options& o, const std::string&) { return o.headless = true; }},
      {"--frames", "a whole number of frames (0 or more)",
       [](Options& o, const std::string& v) {
         int64_t n = 0;
         if (!ParseInt(v, n) || n < 0) return false;
         o.frames = n;
         return true;
       }},
      {"--seconds", "a number of seconds (0 or more)",
       [](Options& o, const std::string& v) {
         double s = 0;
         if (!ParseSeconds(v, s)) return false;
         o.seconds = s;
         return true;
       }},
      {"--data-dir", "a directory", [](Options& o, const std::string& v) { return !(o.dataDir = v).empty(); }},
      {"--content", "a directory", [](Options& o, const std::string& v) { return !(o.contentDir = v).empty(); }},
      {"--seed", "a whole number (0 or more)",
       [](Options& o, const std::string& v) {
         uint64_t s = 0;
         if (!ParseUnsigned(v, s)) return false;
         o.seed = s;
         return true;
       }},
      {"--lang", "a language name such as English or ChineseSimplified",
       [](Options& o, const std::string& v) { return !(o.lang = v).empty(); }},
      {"--size", "WxH in pixels, such as 1080x1920",
       [](Options& o, const std::string& v) { return ParseSize(v, o.width, o.height); }},
      {"--script", "a file", [](Options& o, const std::string& v) { return !(o.scriptFile = v).empty(); }},
      {"--trace", nullptr, [](Options& o, const std::string&) { return o.trace = true; }},
      {"--screenshot", "a PNG file name",
       [](Options& o, const std::string& v) { return !(o.screenshotFile = v).empty(); }},
      {"--at", "a number of seconds (0 or more)",
       [](Options& o, const std::string& v) {
         double s = 0;
         if (!ParseSeconds(v, s)) return false;
         o.screenshotAt = s;
         return true;
       }},
      {"--ads", "one of fill, empty, flaky, off",
       [](Options& o, const std::string& v) { return ParseAdMode(v, o.ads); }},
      {"--autoplay", nullptr, [](Options& o, const std::string&) { return o.autoplay = true; }},
  };
  return flags;
}

const Flag* FindFlag(const std::string& name) {
  for (auto& f : PlayFlags())
    if (name == f.name) return &f;
  return nullptr;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error) {
  Options o;
  size_t i = 0;
  // Which options each command takes; the subcommands take only their one.
  std::vector<std::string> allowed;
  // For play, `allowed` stays empty, which the loop takes as permission for the whole table. A
  // subcommand is recognised only as the first argument; further on, "prefs" is an unexpected
  // argument like any other bare word.
  if (!args.empty() && args[0] == "prefs") {
    o.command = Command::Prefs;
    allowed = {"--data-dir"};
    i = 1;
  } else if (!args.empty() && args[0] == "validate") {
    o.command = Command::Validate;
    allowed = {"--content"};
    i = 1;
  } else if (!args.empty() && args[0] == "levels") {
    o.command = Command::Levels;
    allowed = {"--content"};
    i = 1;
  }
  bool sawFrames = false, sawSeconds = false;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Help and version end the parsing at once with fresh options, so whatever follows them is not
    // checked; a faulty argument before them has already returned its error. They are seen only
    // where an option may stand, not where the previous option takes its value.
    if (a == "--help" || a == "-h") {
      out = Options{};
      out.command = Command::Help;
      return true;
    }
    if (a == "--version") {
      out = Options{};
      out.command = Command::Version;
      return true;
    }
    std::string name = a, value;
    bool inlineValue = false;
    // Only the first "=" separates name and value, so "--data-dir=a=b" gives the directory "a=b".
    // The flag is needed because an empty inline value must not be mistaken for a missing one.
    if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    const Flag* f = FindFlag(name);
    bool permitted = f && (allowed.empty() || std::find(allowed.begin(), allowed.end(), name) != allowed.end());
    if (!permitted) {
      // Three cases are told apart: a bare word, a real option that the subcommand does not take
      // (`prefs --seed 3`), and a name missing from the table.
      if (a.rfind("-", 0) != 0) error = "unexpected argument \"" + a + "\" (see homefix --help)";
      else if (f) error = "option " + name + " does not apply here (see homefix --help)";
      else error = "unknown option " + name + " (see homefix --help)";
      return false;
    }
    if (!f->valueHint) {
      if (inlineValue) {
        error = "option " + name + " takes no value";
        return false;
      }
      f->apply(o, {});
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs " + f->valueHint;
        return false;
      }
      // Advancing the index keeps the loop from reading the value as an option. The next argument
      // is taken even when it starts with a dash, so "--seed -1" is reported as a bad value for
      // --seed.
      value = args[++i];
    }
    if (!f->apply(o, value)) {
      error = "option " + name + " needs " + f->valueHint + ", not \"" + value + "\"";
      return false;
    }
    // Remembers that the option was given at all, whatever its value, for the check after the
    // loop. When an option is repeated, the later value overwrites the earlier one.
    sawFrames |= name == "--frames";
    sawSeconds |= name == "--seconds";
  }
  if (sawFrames && sawSeconds) {
    error = "options --frames and --seconds exclude each other";
    return false;
  }
  // This can only be judged after the loop, since --at may come before --screenshot.
  if (o.screenshotAt && o.screenshotFile.empty()) {
    error = "option --at needs --screenshot";
    return false;
  }
  if (o.headless && !o.screenshotFile.empty()) {
    error = "option --screenshot needs a window; a headless run draws nothing";
    return false;
  }
  out = std::move(o);
  return true;
}

std::string UsageText() {
  // This text is written by hand, apart from the PlayFlags table: a new option or a changed hint
  // there has to be entered here too. The raw string keeps the line breaks and column spacing
  // exactly as printed.
  return R"(usage:
  homefix [options]                play in a window
  homefix --headless [options]     no window, no audio device; simulated 1/60 s frames, as fast as possible
    --frames N | --seconds S       stop after N frames / S seconds of game-clock time
    --data-dir DIR                 where the save database lives (default: $XDG_DATA_HOME/homefix)
    --content DIR                  where the content lives (default: $HOMEFIX_CONTENT, else the source tree's content/)
    --seed N                       seed every random draw
    --lang NAME                    the device language ("English", "ChineseSimplified", ...)
    --size WxH                     screen size in pixels (default 1080x1920)
    --script FILE                  play an input script
    --trace                        print one line per notable happening
    --screenshot FILE [--at S]     save a PNG of the window at S seconds (default: the first frame)
    --ads fill|empty|flaky|off     behaviour of the simulated advertising network (default: fill)
    --autoplay                     play the game as a player would
  homefix prefs [--data-dir DIR]   print every stored key: KEY<TAB>VALUE, sorted by key
  homefix validate [--content DIR] check every scene; one line per fault; exit status 1 on any
  homefix levels [--content DIR]   one line per level: number, theme, level type, its tasks
  homefix --help | --version
In a window: F11 toggles full screen, Escape quits.
)";
}

}  // namespace hf::app
