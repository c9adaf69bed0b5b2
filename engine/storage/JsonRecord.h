#pragma once
// Records as stored text: compact JSON of a record's declared members (HF_RECORD).
//
//   ToJson(Serialization<int>({3, 1, 2}))  ->  {"target":[3,1,2]}
//   ToJson(levelInfo)                      ->  {"levelType":0,"isDone":true,"chooseIndex":0}
//
// Writing: members in declaration order, no whitespace; ints and enumerations as
// decimal numbers, booleans as true/false, lists as arrays, nested records as objects.
// Reading: members present overwrite, missing ones keep their values, unknown ones are
// ignored. A text that is not JSON, or any member of the wrong type, leaves the whole
// record as it was (all or nothing) and logs one line naming the record and the member.

#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/data/Reflect.h"

namespace hf {

/// A plain record: declares its members and can be copied (reading works on a copy).
template <class R>
concept JsonRecordType = requires(MemberList<R>& l) { R::DescribeMembers(l); } && std::is_copy_constructible_v<R> &&
                         std::is_copy_assignable_v<R>;

namespace jsonrecord {
/// Compact text of `j`; invalid UTF-8 in strings is replaced rather than thrown on.
std::string Dump(const Json& j);
/// Parses `text`; false with `error` set when it is not JSON, false with `error` empty when blank.
bool Parse(std::string_view text, Json& out, std::string& error);
/// Logs "<source>: <record type> record: <problem>; keeping its previous values".
void Report(std::string_view source, const std::type_info& type, std::string_view problem);
}  // namespace jsonrecord

/// The record as compact JSON text.
template <JsonRecordType R>
std::string ToJson(const R& record) {
  Json j;
  FieldCodec<R>::Write(j, record);
  return jsonrecord::Dump(j);
}

/// Fills `record` from `text`. False, with the record untouched, when the text is blank (what an
/// absent key reads as; no log line), not JSON, or holds a member of the wrong type (one log line).
/// `source` names where the text came from (a store key) in that line.
template <JsonRecordType R>
bool FromJson(std::string_view text, R& record, std::string_view source = {}) {
  Json j;
  std::string error;
  if (!jsonrecord::Parse(text, j, error)) {
    if (!error.empty()) jsonrecord::Report(source, typeid(R), error);
    return false;
  }
  ReadContext context;
  R copy = record;
  if (!FieldCodec<R>::Read(j, copy, context)) {
    jsonrecord::Report(source, typeid(R), context.error);
    return false;
  }
  record = std::move(copy);
  return true;
}

}  // namespace hf
