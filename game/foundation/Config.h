#pragma once
// The language in force, set by the language manager.

#include "engine/data/Reflect.h"

enum class LanguageItem { English = 0, Chinese = 1, ChineseTw = 2 };
HF_ENUM(LanguageItem, {"English", LanguageItem::English}, {"Chinese", LanguageItem::Chinese},
        {"ChineseTw", LanguageItem::ChineseTw})

struct Config {
  static inline LanguageItem language = LanguageItem::English;
};
