/*
 * Reads node JSON from scenes and prefabs into NodeDef trees with the prefabs already expanded.
 * ReadNodeAt handles each node: ExpandPrefab first fills it from the prefab by calling ReadNodeAt
 * again on the prefab's root, then the instance's own properties, its set overrides, its
 * components and its children are laid on top in that order. Values are not decoded here: a
 * DefValue points at the JSON and at the name of its file, so both must outlive the NodeDefs.
 * Faults go to errors_ and reading continues with what is left.
 */
#include "engine/scene/NodeDef.h"

#include <algorithm>
#include <array>

namespace hf {

namespace {
const std::vector<std::string>& NodeKeys() {
  static const std::vector<std::string> keys{"name",  "tag",        "layer",    "active", "position", "rotation",
                                             "scale", "components", "children", "prefab", "set"};
  return keys;
}
const std::vector<std::string>& OverrideKeys() {
  static const std::vector<std::string> keys{"name",     "tag",   "layer",      "active",        "position",
                                             "rotation", "scale", "components", "addComponents", "children"};
  return keys;
}
// Must list the same keys as ReadProperty, because its callers do not look at the false it returns
// for an unknown one.
bool IsTransformOrFlag(const std::string& k) {
  static const std::array<const char*, 6> keys{"tag", "layer", "active", "position", "rotation", "scale"};
  return std::any_of(keys.begin(), keys.end(), [&](const char* x) { return k == x; });
}
// An empty path would be left out of the error line, so "/" takes its place.
std::string Where(const std::string& path) { return path.empty() ? "/" : path; }
}  // namespace

// Replaces a field that is already there, so an override wins over the prefab's value, and appends
// a new one. The value brings its own file along, so a later error names the file that set it.
void ComponentDef::Set(const std::string& name, DefValue v) {
  for (auto& f : fields)
    if (f.name == name) {
      f.value = v;
      return;
    }
  fields.push_back({name, v});
}

int NodeDef::CountNodes() const {
  int n = 1;
  for (auto& c : children) n += c.CountNodes();
  return n;
}

bool DefReader::ReadNode(const Json& j, const std::string* file, const std::string& parentPath, NodeDef& out) {
  return ReadNodeAt(j, file, parentPath, out, nullptr, 0);
}

bool DefReader::ReadPrefab(const std::string& name, const std::string* usedIn, const std::string& parentPath,
                           NodeDef& out) {
  // No instance names this node, so errors about the prefab use a path made from the prefab's
  // name, while the node itself takes the name written in the prefab.
  return ExpandPrefab(name, usedIn, parentPath, parentPath + "/" + name, out, nullptr, 0);
}

bool DefReader::ReadNodeAt(const Json& j, const std::string* file, const std::string& parentPath, NodeDef& out,
                           const std::string* nameOverride, int depth) {
  // ReadChildren and ExpandPrefab both pass depth + 1, so this one limit bounds nesting within a
  // file and through prefabs.
  if (depth > kMaxDepth) {
    errors_.Add(
        *file, Where(parentPath), "",
        "nodes are nested more than " + std::to_string(kMaxDepth) + " levels deep; the deeper ones are left out");
    return false;
  }
  if (!j.is_object()) {
    errors_.Add(*file, Where(parentPath), "", "expected a node object, found " + JsonKind(j));
    return false;
  }
  std::string ownName;
  bool hasName = false;
  if (auto it = j.find("name"); it != j.end()) {
    if (it->is_string()) {
      ownName = it->get<std::string>();
      hasName = true;
    } else {
      errors_.Add(*file, Where(parentPath), "name", "expected a string, found " + JsonKind(*it));
    }
  }
  // An instance's name beats the one in the prefab: for a node named "Box" with prefab "Crate",
  // "Box" is passed down as the override, also through a prefab whose root is itself an instance.
  const std::string* name = nameOverride ? nameOverride : (hasName ? &ownName : nullptr);

  bool isInstance = false;
  std::string prefabName;
  auto prefab = j.find("prefab");
  if (prefab != j.end()) {
    std::string guess = parentPath + "/" + (name ? *name : std::string("?"));
    if (!prefab->is_string()) {
      errors_.Add(*file, guess, "prefab", "expected a prefab name, found " + JsonKind(*prefab));
    } else {
      prefabName = prefab->get<std::string>();
      std::string instancePath = parentPath + "/" + (name ? *name : prefabName);
      isInstance = ExpandPrefab(prefabName, file, parentPath, instancePath, out, name, depth);
    }
  }
  // A node whose prefab cannot be used is still made under some name, so that its own properties
  // and children are read and their faults reported.
  if (!isInstance) {
    out.file = file;
    if (name) {
      out.name = *name;
    } else if (!prefabName.empty()) {
      out.name = prefabName;  // the prefab is missing, its error said so
    } else {
      out.name = "Unnamed";
      errors_.Add(*file, Where(parentPath), "name", "a node has no name (it is called \"Unnamed\")");
    }
  }
  // Built only now, because the prefab may have supplied the name.
  const std::string path = parentPath + "/" + out.name;

  // Comes after the expansion so that the instance's values overwrite the prefab's; what the
  // instance does not mention stays as the prefab has it.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (IsTransformOrFlag(it.key())) ReadProperty(it.key(), *it, file, path, out);
  // Runs before the instance's own components and children are added, so it does not see them.
  // When the prefab could not be used, set is passed over, as that error is already reported.
  if (auto it = j.find("set"); it != j.end()) {
    if (isInstance)
      ApplySet(*it, file, path, out, prefabName, depth);
    else if (prefab == j.end())
      errors_.Add(*file, path, "set", "only a prefab instance can set values inside it");
  }
  if (auto it = j.find("components"); it != j.end()) ReadComponents(*it, file, path, out);
  if (auto it = j.find("children"); it != j.end()) ReadChildren(*it, file, path, out, depth);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const auto& keys = NodeKeys();
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
      errors_.Add(*file, path, it.key(), "unknown node property" + DidYouMean(it.key(), keys));
  }
  return true;
}

bool DefReader::ExpandPrefab(const std::string& name, const std::string* file, const std::string& parentPath,
                             const std::string& instancePath, NodeDef& out, const std::string* nameOverride,
                             int depth) {
  // stack_ holds the prefabs being expanded at this moment, not all those seen: A may use B twice
  // side by side, but A inside B inside A is reported and ends here.
  if (std::find(stack_.begin(), stack_.end(), name) != stack_.end()) {
    errors_.Add(*file, instancePath, "prefab", "prefab \"" + name + "\" contains itself");
    return false;
  }
  auto p = Prefabs::Load(name);
  if (!p->Ok()) {
    // A missing prefab is reported at the node that uses it. A broken one is reported under its
    // own file without a node path, so many uses give the same line and LoadErrors keeps just one.
    if (p->missing)
      errors_.AddMissing(*file, instancePath, "prefab", "no prefab \"" + name + "\" (" + p->problem + ")");
    else
      errors_.Add(p->file, "", "", p->problem);
    return false;
  }
  // The DefValues read below point into p->root and p->file, so the prefab is held for as long as
  // they may be used.
  keep_.push_back(p);
  stack_.push_back(name);
  // The parent path is passed on unchanged: the prefab's root takes the instance's place and is
  // not a child of it.
  bool ok = ReadNodeAt(p->root, &p->file, parentPath, out, nameOverride, depth + 1);
  stack_.pop_back();
  return ok;
}

bool DefReader::ReadProperty(const std::string& key, const Json& value, const std::string* file,
                             const std::string& path, NodeDef& out) {
  DefValue v{&value, file};
  if (key == "tag")
    out.tag = v;
  else if (key == "layer")
    out.layer = v;
  else if (key == "active")
    out.active = v;
  else if (key == "position")
    out.position = v;
  else if (key == "rotation")
    out.rotation = v;
  else if (key == "scale")
    out.scale = v;
  else
    return false;
  return true;
}

void DefReader::ReadComponents(const Json& list, const std::string* file, const std::string& path, NodeDef& out) {
  if (!list.is_array()) {
    errors_.Add(*file, path, "components", "expected a list of components, found " + JsonKind(list));
    return;
  }
  // Items are appended, so an instance adds to the prefab's components even when it names a type
  // already there. A bad item is reported by its index, counted from 0, and left out.
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& c = list[i];
    std::string item = "components";
    if (!c.is_object()) {
      errors_.Add(*file, path, item,
                  "item " + std::to_string(i) + ": expected a component object, found " + JsonKind(c));
      continue;
    }
    auto type = c.find("type");
    if (type == c.end() || !type->is_string()) {
      errors_.Add(*file, path, item, "item " + std::to_string(i) + ": a component needs a \"type\" name");
      continue;
    }
    ComponentDef cs;
    cs.type = type->get<std::string>();
    cs.file = file;
    // Field names are taken as they come; NodeBuilder checks them once it has looked up the
    // component type.
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (it.key() == "type") continue;
      if (it.key() == "enabled")
        cs.enabled = {&*it, file};
      else
        cs.fields.push_back({it.key(), {&*it, file}});
    }
    out.components.push_back(std::move(cs));
  }
}

void DefReader::ReadChildren(const Json& list, const std::string* file, const std::string& path, NodeDef& out,
                             int depth) {
  if (!list.is_array()) {
    errors_.Add(*file, path, "children", "expected a list of nodes, found " + JsonKind(list));
    return;
  }
  for (const Json& c : list) {
    NodeDef child;
    if (ReadNodeAt(c, file, path, child, nullptr, depth + 1)) out.children.push_back(std::move(child));
  }
}

void DefReader::ApplySet(const Json& set, const std::string* file, const std::string& instancePath, NodeDef& instance,
                         const std::string& prefabName, int depth) {
  if (!set.is_object()) {
    errors_.Add(*file, instancePath, "set", "expected an object of node paths and values, found " + JsonKind(set));
    return;
  }
  for (auto it = set.begin(); it != set.end(); ++it) {
    const std::string& rel = it.key();
    // "Turret/Barrel" steps from the instance to its child Turret and on to Barrel. A key of "."
    // takes no step and so means the instance itself.
    NodeDef* target = &instance;
    std::string targetPath = instancePath;
    bool found = true;
    size_t start = 0;
    while (found && start <= rel.size()) {
      size_t slash = rel.find('/', start);
      std::string part = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      start = slash == std::string::npos ? rel.size() + 1 : slash + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        errors_.Add(*file, instancePath, "set", "\"" + rel + "\": a path in set stays inside the instance");
        found = false;
        break;
      }
      NodeDef* next = nullptr;
      // The first child of that name is taken. Names are compared as they stand now, so a node
      // renamed by an earlier entry is found only under its new name.
      for (auto& c : target->children)
        if (c.name == part) {
          next = &c;
          break;
        }
      if (!next) {
        std::vector<std::string> names;
        for (auto& c : target->children) names.push_back(c.name);
        errors_.Add(*file, instancePath, "set",
                    "no node \"" + rel + "\" in prefab \"" + prefabName + "\"" + DidYouMean(part, names));
        found = false;
        break;
      }
      target = next;
      targetPath += "/" + part;
    }
    if (found) ApplyOverride(*it, file, targetPath, *target, depth);
  }
}

void DefReader::ApplyOverride(const Json& o, const std::string* file, const std::string& path, NodeDef& target,
                              int depth) {
  if (!o.is_object()) {
    errors_.Add(*file, path, "set", "expected an object of values, found " + JsonKind(o));
    return;
  }
  for (auto it = o.begin(); it != o.end(); ++it) {
    const std::string& k = it.key();
    const Json& v = *it;
    if (k == "name") {
      if (v.is_string())
        target.name = v.get<std::string>();
      else
        errors_.Add(*file, path, "name", "expected a string, found " + JsonKind(v));
    } else if (IsTransformOrFlag(k)) {
      ReadProperty(k, v, file, path, target);
    } else if (k == "components") {
      if (!v.is_object()) {
        errors_.Add(*file, path, "components",
                    "in set, expected an object of component types and field values, found " + JsonKind(v));
        continue;
      }
      for (auto ct = v.begin(); ct != v.end(); ++ct) {
        ComponentDef* comp = nullptr;
        // Values go to the first component of the type; a second one of the same type is not
        // reached.
        for (auto& c : target.components)
          if (c.type == ct.key()) {
            comp = &c;
            break;
          }
        if (!comp) {
          std::vector<std::string> types;
          for (auto& c : target.components) types.push_back(c.type);
          errors_.Add(*file, path, ct.key(),
                      "no such component on this node to set values on" + DidYouMean(ct.key(), types));
          continue;
        }
        if (!ct->is_object()) {
          errors_.Add(*file, path, ct.key(), "expected an object of field values, found " + JsonKind(*ct));
          continue;
        }
        for (auto f = ct->begin(); f != ct->end(); ++f) {
          // "enabled" has its own place in ComponentDef and "type" picks the component, so neither
          // may end up among the fields.
          if (f.key() == "enabled")
            comp->enabled = {&*f, file};
          else if (f.key() == "type")
            errors_.Add(*file, path, ct.key() + ".type", "a component's type cannot be set");
          else
            comp->Set(f.key(), {&*f, file});
        }
      }
    } else if (k == "addComponents") {
      // Takes a list in the same form as a node's own "components" and appends to it, while
      // "components" in set only changes what is there.
      ReadComponents(v, file, path, target);
    } else if (k == "children") {
      // These join the children the target already has and do not replace them.
      ReadChildren(v, file, path, target, depth);
    } else {
      errors_.Add(*file, path, k, "unknown property in set" + DidYouMean(k, OverrideKeys()));
    }
  }
}

}  // namespace hf
