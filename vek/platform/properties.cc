/*
 * Answers questions about the properties of a class by walking the Parent links of its class
 * information, and decides whether a property's value needs storing.
 */
#include "vek/platform/properties.h"

#include "vek/platform/strutil.h"

namespace vek::platform {

bool TPropInfo::Stored(const TPersistent& obj) const {
  if (Kind == TPropKind::Event) return false;
  // The property's own IsStored test can veto storing even when AlwaysStored is set.
  if (IsStored && !IsStored(obj)) return false;
  if (AlwaysStored) return true;
  switch (Kind) {
    case TPropKind::Integer:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Char:
      // Without a declared default the value is stored whatever it is.
      return !Default || GetOrd(obj) != *Default;
    case TPropKind::String:
      return !GetStr(obj).empty();
    case TPropKind::Float:
      return GetFloat(obj) != 0;
    case TPropKind::Object:
      return true;
    case TPropKind::Event:
      return false;
  }
  return true;
}

std::vector<const TPropInfo*> TClassInfo::AllProps() const {
  std::vector<const TClassInfo*> chain;
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent) chain.push_back(c);
  std::vector<const TPropInfo*> all;
  // Walks the chain backwards, so that inherited properties come before those of the derived
  // class.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TPropInfo& p : (*it)->Props) all.push_back(&p);
  return all;
}

// The search starts at the class itself, so a redeclared property hides the inherited one.
const TPropInfo* TClassInfo::FindProp(const std::string& name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
    for (const TPropInfo& p : c->Props)
      if (SameTextAscii(p.Name, name)) return &p;
  return nullptr;
}

bool TClassInfo::InheritsFrom(const std::string& name) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->Parent)
    if (SameTextAscii(c->ClassName, name)) return true;
  return false;
}

}  // namespace vek::platform
