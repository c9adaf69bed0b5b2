#pragma once
// The current language and the translated texts of the running engine.
//
//   Localization::SetLanguage("Chinese");          // every localized label re-renders at once
//   label->SetText(Localization::GetText("Menu/Next"));
//
// Texts come from the tables added with AddTable or LoadTable; when a lookup
// finds no table at all, the table "Main" (content/localization/Main.json) is
// loaded. The language starts as "English". A term that no table knows, or whose
// text is missing in the current language, reads as the term itself and is
// reported once (one line per term and language).

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/localization/LocalizationTable.h"
#include "engine/ui/UiTypes.h"

namespace hf {

class LocalizedText;

class Localization : public EngineService {
 public:
  static constexpr const char* kDefaultTable = "Main";
  static constexpr const char* kDefaultLanguage = "English";

  /// Makes `name` the current language (it must be one a table knows) and re-renders
  /// every enabled localized label; false, with one error line, for an unknown name.
  static bool SetLanguage(std::string_view name);
  static const std::string& Language();
  /// Every language the tables know, in table order.
  static std::vector<std::string> Languages();

  /// The text of `term` in the current language, or the term itself when missing.
  static std::string GetText(std::string_view term);
  /// False (and `out` untouched, nothing logged) when the text is missing.
  static bool TryGetText(std::string_view term, std::string& out);
  /// True when some table holds `term` (in any language).
  static bool HasTerm(std::string_view term);

  /// Tables added later win over earlier ones for the same term.
  static void AddTable(std::shared_ptr<LocalizationTable> table);
  /// Adds the table asset `name` (content/localization/<name>.json); false, with one
  /// error line, when it cannot be read.
  static bool LoadTable(const std::string& name);
  static void ClearTables();

  /// Runs after every language change, once the labels have re-rendered.
  static int AddLanguageChangedHandler(std::function<void()> handler);
  static void RemoveLanguageChangedHandler(int id);
  /// Re-renders every enabled localized label (after tables change).
  static void Refresh();

  // --- labels register themselves while enabled
  static void AddLabel(LocalizedText* label);
  static void RemoveLabel(LocalizedText* label);

 private:
  static Localization& Get();
  static Localization* TryGet();
  void EnsureTables();
  const std::string* Find(std::string_view term) const;

  std::string language_ = kDefaultLanguage;
  std::vector<std::shared_ptr<LocalizationTable>> tables_;
  bool triedDefault_ = false;
  std::vector<Ptr<LocalizedText>> labels_;
  UiEvent<> onLanguageChanged_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace hf
