#pragma once
// A table of translated texts: for each term, its text per language.
//
// File: content/localization/<name>.json (asset name "<name>"), UTF-8:
//
//   {
//     "languages": ["English", "Chinese", "Chinese (Taiwan)"],
//     "terms": {
//       "Menu/Next":  {"English": "Next", "Chinese": "下一关", "Chinese (Taiwan)": "下一關"},
//       "Menu/Retry": {"English": "Retry", "Chinese": "重试", "Chinese (Taiwan)": "重試"}
//     }
//   }
//
// "languages" names every language the table knows, in the order a settings page
// would list them. A term may leave a language out (that text then counts as
// missing). A bad entry is reported on one line naming the file and the term and
// is left out; the rest of the table still loads.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Asset.h"

namespace hf {

class LocalizationTable : public Asset {
 public:
  std::vector<std::string> languages;
  /// term → language → text
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> terms;

  bool HasLanguage(std::string_view language) const;
  bool HasTerm(std::string_view term) const { return terms.find(term) != terms.end(); }
  /// The text of `term` in `language`; null when the term or that language's text is absent.
  const std::string* Find(std::string_view term, std::string_view language) const;

  /// Reads a table from JSON text; `file` names it in errors. Null (with `error`) when
  /// the text is not a table at all; bad entries are logged and skipped.
  static std::shared_ptr<LocalizationTable> Parse(const std::string& text, const std::string& file,
                                                  std::string& error);
  static std::shared_ptr<LocalizationTable> LoadFile(const std::string& path, std::string& error);
};

}  // namespace hf
