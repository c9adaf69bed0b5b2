/*
 * Reads translation tables from JSON and looks up texts by term and language. The asset loader
 * registered at the end goes through LoadFile to Parse. Parse gives up when the overall shape is
 * wrong, but logs and skips bad entries among the terms. Languages are read before terms because
 * each text's language is checked against that list.
 */
#include "engine/localization/LocalizationTable.h"

#include "engine/data/JsonFile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"

namespace hf {

bool LocalizationTable::HasLanguage(std::string_view language) const {
  return std::find(languages.begin(), languages.end(), language) != languages.end();
}

// The result points into the table's own map, so it is valid only while the table and that entry
// live.
const std::string* LocalizationTable::Find(std::string_view term, std::string_view language) const {
  auto t = terms.find(term);
  if (t == terms.end()) return nullptr;
  auto l = t->second.find(language);
  return l == t->second.end() ? nullptr : &l->second;
}

std::shared_ptr<LocalizationTable> LocalizationTable::Parse(const std::string& text, const std::string& file,
                                                            std::string& error) {
  Json j;
  std::string problem;
  if (!ParseJsonText(text, j, problem)) {
    error = file + ": " + problem;
    return nullptr;
  }
  if (!j.is_object()) {
    error = file + ": expected an object with \"languages\" and \"terms\", found " + JsonKind(j);
    return nullptr;
  }
  auto table = std::make_shared<LocalizationTable>();
  auto langs = j.find("languages");
  if (langs == j.end() || !langs->is_array()) {
    error = file + ": languages: expected a list of language names";
    return nullptr;
  }
  for (size_t i = 0; i < langs->size(); ++i) {
    const Json& l = (*langs)[i];
    // Unlike a bad term, a bad language item rejects the whole table. The item number in the
    // message counts from 0.
    if (!l.is_string() || l.get<std::string>().empty()) {
      error = file + ": languages: item " + std::to_string(i) + ": expected a language name, found " + JsonKind(l);
      return nullptr;
    }
    // A repeated language is dropped without a message and keeps its first position.
    if (!table->HasLanguage(l.get<std::string>())) table->languages.push_back(l.get<std::string>());
  }
  auto terms = j.find("terms");
  // A table without "terms" is valid: it adds its languages and no texts.
  if (terms == j.end()) return table;
  if (!terms->is_object()) {
    error = file + ": terms: expected an object of terms, found " + JsonKind(*terms);
    return nullptr;
  }
  for (auto& [term, texts] : terms->items()) {
    std::string where = file + ": terms: \"" + term + "\"";
    if (!texts.is_object()) {
      Log::Error(where + ": expected an object of texts by language, found " + JsonKind(texts));
      continue;
    }
    // The row is created before its texts are checked. If all of them are rejected, HasTerm is
    // still true while Find returns null, so GetText reports a missing text, not an unknown term.
    auto& row = table->terms[term];
    for (auto& [language, value] : texts.items()) {
      if (!table->HasLanguage(language)) {
        Log::Error(where + ": \"" + language + "\" is not one of the table's languages");
        continue;
      }
      if (!value.is_string()) {
        Log::Error(where + ": " + language + ": expected a string, found " + JsonKind(value));
        continue;
      }
      row[language] = value.get<std::string>();
    }
  }
  return table;
}

std::shared_ptr<LocalizationTable> LocalizationTable::LoadFile(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = path + ": cannot open the file";
    return nullptr;
  }
  return Parse(text, path, error);
}

namespace {
// The constant exists to run this registration during static initialization. The asset name "Main"
// becomes "localization/Main.json" before PathOf resolves it.
[[maybe_unused]] const bool hfTableLoader = [] {
  Assets::RegisterLoader<LocalizationTable>([](const std::string& name, std::string& error) -> std::shared_ptr<Asset> {
    return LocalizationTable::LoadFile(Assets::PathOf("localization/" + name + ".json"), error);
  });
  return true;
}();
}  // namespace

}  // namespace hf
