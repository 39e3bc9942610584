/*
 * Supplies class names at run time, assignment between objects and the ownership tree of
 * components. Each class builds one static metadata record on first use, linked to its parent's,
 * and ClassName and InheritsFrom reach it through the virtual ClassInfo. FOwner and the owner's
 * FComponents hold the same link from both ends, so InsertComponent and RemoveComponent update
 * both. Names are checked for duplicates with FindComponent, on renaming as well as on insertion.
 */
#include "vek/platform/object.h"

#include <algorithm>

#include "vek/platform/properties.h"
#include "vek/platform/strutil.h"

namespace vek::platform {

const TClassInfo& TObject::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo i;
    i.ClassName = "TObject";
    return i;
  }();
  return info;
}
const TClassInfo* TObject::ClassInfo() const { return &StaticClassInfo(); }
std::string TObject::ClassName() const { return ClassInfo()->ClassName; }
bool TObject::InheritsFrom(const std::string& name) const {
  return ClassInfo()->InheritsFrom(name);
}

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo i;
    i.ClassName = "TPersistent";
    // Asking for the parent's record builds it first, so the chain is complete whichever class is
    // queried first.
    i.Parent = &TObject::StaticClassInfo();
    return i;
  }();
  return info;
}
const TClassInfo* TPersistent::ClassInfo() const { return &StaticClassInfo(); }

void TPersistent::Assign(const TPersistent* Source) {
  if (Source != nullptr) {
    // The source gets the call because a class may know how to write itself into this one; the
    // base AssignTo raises, which ends the exchange when neither side overrides.
    Source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest->ClassName());
}

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo info = TClassInfo::Build<TComponent>(
      "TComponent", &TPersistent::StaticClassInfo(), [](TPropertyList<TComponent>& p) {
        p.String("Name", &TComponent::GetName, &TComponent::SetName);
        p.Integer("Tag", &TComponent::GetTag, &TComponent::SetTag, 0);
      });
  return info;
}
const TClassInfo* TComponent::ClassInfo() const { return &StaticClassInfo(); }

TComponent::TComponent(TComponent* AOwner) {
  // The name is still empty here, so the duplicate check in InsertComponent cannot raise.
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FState |= csDestroying;
  // Free the owned components, last first; each takes itself out of the list.
  while (!FComponents.empty()) delete FComponents.back();
  // The owner's destructor loop relies on this: without the removal, its list would keep a
  // dangling pointer and never become empty.
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

bool IsValidIdent(const std::string& s) {
  if (s.empty()) return false;
  auto alpha = [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  if (!alpha(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(),
                     [&](unsigned char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

void TComponent::SetName(const std::string& NewName) {
  if (NewName == FName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("'" + NewName + "' is not a valid component name");
  if (!NewName.empty() && FOwner != nullptr) {
    TComponent* other = FOwner->FindComponent(NewName);
    // The search ignores case and may find this component itself, so changing "edit1" to "Edit1"
    // is allowed.
    if (other != nullptr && other != this)
      throw EComponentError("A component named " + NewName + " already exists");
  }
  FName = NewName;
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  return FComponents[static_cast<size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameTextAscii(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
  // Detaching first also lets a component be inserted again under its present owner: it doesn't
  // clash with its own name and moves to the end of the list.
  if (c->FOwner != nullptr) c->FOwner->RemoveComponent(c);
  if (!c->FName.empty() && FindComponent(c->FName) != nullptr)
    throw EComponentError("A component named " + c->FName + " already exists");
  FComponents.push_back(c);
  c->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(FComponents.begin(), FComponents.end(), c);
  if (it != FComponents.end()) FComponents.erase(it);
  c->FOwner = nullptr;
}

// Clears csLoading alone, so a state of 3 becomes 2; csReading stays until SetLoading(false).
void TComponent::Loaded() { FState &= static_cast<uint8_t>(~csLoading); }

void TComponent::SetLoading(bool on) {
  if (on)
    FState |= csLoading | csReading;
  else
    FState &= static_cast<uint8_t>(~(csLoading | csReading));
}

}  // namespace vek::platform
