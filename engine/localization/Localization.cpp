/*
 * Resolves terms to texts and keeps labels in step with the current language. The static calls
 * share one service, added to the engine on first use, which holds the language, tables, labels
 * and already reported terms. Lookups first make sure a default table was tried, then search the
 * tables; a language change re-renders the labels before it runs the handlers.
 */
#include "engine/localization/Localization.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/localization/LocalizedText.h"

namespace hf {

Localization& Localization::Get() {
  Engine& e = Engine::Current();
  if (Localization* l = e.GetService<Localization>()) return *l;
  return *e.AddService(std::make_unique<Localization>());
}

Localization* Localization::TryGet() {
  Engine* e = Engine::TryCurrent();
  return e ? e->GetService<Localization>() : nullptr;
}

void Localization::EnsureTables() {
  // The flag is set before loading, so an unreadable default table is tried and logged once
  // instead of on each lookup. A table added before the first lookup keeps the default from
  // loading.
  if (!tables_.empty() || triedDefault_) return;
  triedDefault_ = true;
  std::string err;
  if (auto t = Assets::Load<LocalizationTable>(kDefaultTable, &err)) tables_.push_back(std::move(t));
  else Log::Error("localization: no table added and the default table cannot be read: " + err);
}

const std::string* Localization::Find(std::string_view term) const {
  // Walks from the newest table back. A newer table that holds the term without a text in this
  // language does not hide an older table's text.
  for (auto it = tables_.rbegin(); it != tables_.rend(); ++it)
    if (const std::string* s = (*it)->Find(term, language_)) return s;
  return nullptr;
}

bool Localization::SetLanguage(std::string_view name) {
  Localization& l = Get();
  l.EnsureTables();
  bool known = std::any_of(l.tables_.begin(), l.tables_.end(), [&](auto& t) { return t->HasLanguage(name); });
  if (!known) {
    std::string list;
    for (auto& n : Languages()) list += (list.empty() ? "" : ", ") + n;
    Log::Error("localization: unknown language \"" + std::string(name) + "\" (the tables know: " +
               (list.empty() ? "none" : list) + "); staying with " + l.language_);
    return false;
  }
  // Compared before the assignment below. Choosing the current language again succeeds without
  // re-rendering labels or running handlers.
  bool changed = l.language_ != name;
  l.language_ = std::string(name);
  if (!changed) return true;
  Refresh();
  l.onLanguageChanged_.Invoke();
  return true;
}

const std::string& Localization::Language() { return Get().language_; }

std::vector<std::string> Localization::Languages() {
  Localization& l = Get();
  l.EnsureTables();
  std::vector<std::string> out;
  // A language found in several tables is listed once, at its first position.
  for (auto& t : l.tables_)
    for (auto& n : t->languages)
      if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
  return out;
}

bool Localization::TryGetText(std::string_view term, std::string& out) {
  Localization& l = Get();
  l.EnsureTables();
  if (const std::string* s = l.Find(term)) {
    out = *s;
    return true;
  }
  return false;
}

bool Localization::HasTerm(std::string_view term) {
  Localization& l = Get();
  l.EnsureTables();
  return std::any_of(l.tables_.begin(), l.tables_.end(), [&](auto& t) { return t->HasTerm(term); });
}

std::string Localization::GetText(std::string_view term) {
  std::string out;
  if (TryGetText(term, out)) return out;
  Localization& l = Get();
  // Tells a term lacking this language's text from one no table holds. TryGetText has already made
  // sure of the tables.
  bool anywhere = std::any_of(l.tables_.begin(), l.tables_.end(), [&](auto& t) { return t->HasTerm(term); });
  // A missing Chinese text for "Menu/Next" gives the key "Menu/Next", newline, "Chinese", so each
  // language is reported separately. An unknown term gets no language and is logged once, whatever
  // the language becomes.
  std::string key = std::string(term) + "\n" + (anywhere ? l.language_ : std::string());
  if (l.reported_.insert(key).second) {
    if (anywhere) Log::Error("localization: term \"" + std::string(term) + "\" has no " + l.language_ + " text");
    else Log::Error("localization: unknown term \"" + std::string(term) + "\"");
  }
  return std::string(term);
}

void Localization::AddTable(std::shared_ptr<LocalizationTable> table) {
  if (!table) return;
  // Labels already showing keep their old text until Refresh or a language change.
  Get().tables_.push_back(std::move(table));
}

bool Localization::LoadTable(const std::string& name) {
  std::string err;
  auto t = Assets::Load<LocalizationTable>(name, &err);
  if (!t) {
    Log::Error("localization: cannot read table \"" + name + "\": " + err);
    return false;
  }
  AddTable(std::move(t));
  return true;
}

void Localization::ClearTables() {
  Localization& l = Get();
  l.tables_.clear();
  // Lets the next lookup load the default table again. The language, labels and handlers are kept.
  l.triedDefault_ = false;
  l.reported_.clear();
}

int Localization::AddLanguageChangedHandler(std::function<void()> handler) {
  return Get().onLanguageChanged_.Add(std::move(handler));
}

void Localization::RemoveLanguageChangedHandler(int id) { Get().onLanguageChanged_.Remove(id); }

void Localization::Refresh() {
  // A label's re-render must not change the list we walk.
  auto labels = Get().labels_;
  // Labels that no longer exist read as null. Disabled ones can be skipped because enabling them
  // applies the text.
  for (auto& p : labels)
    if (LocalizedText* t = p.Get(); t && t->IsActiveAndEnabled()) t->Apply();
}

void Localization::AddLabel(LocalizedText* label) {
  Localization& l = Get();
  // A label listed twice would be rendered twice on each refresh.
  for (auto& p : l.labels_)
    if (p.Get() == label) return;
  l.labels_.emplace_back(label);
}

void Localization::RemoveLabel(LocalizedText* label) {
  // TryGet avoids creating the service just to remove a label, and does nothing without a current
  // engine. Entries whose label is gone are dropped in the same pass.
  if (Localization* l = TryGet())
    std::erase_if(l->labels_, [label](const Ptr<LocalizedText>& p) { return !p || p.Get() == label; });
}

}  // namespace hf
