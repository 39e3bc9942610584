// The root classes of the host layer: TObject, TPersistent (copying with Assign) and TComponent
// (owner, name, tag, the components it owns and frees with itself), and the notify event.
#ifndef VEK_PLATFORM_OBJECT_H_
#define VEK_PLATFORM_OBJECT_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vek/platform/exception.h"

namespace vek::platform {

class TClassInfo;
class TObject;

// An event with the firing object alone.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TObject {
 public:
  virtual ~TObject() = default;
  // The class's published-property metadata; TObject has none of its own.
  virtual const TClassInfo* ClassInfo() const;
  // The class name as the metadata states it ("TObject" here).
  std::string ClassName() const;
  // Whether this object is an instance of the class named `name` or of a class derived from it
  // (by the metadata chain).
  bool InheritsFrom(const std::string& name) const;
  static const TClassInfo& StaticClassInfo();
};

// Raised when an object cannot be assigned to another, or a component name is refused.
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

class TPersistent : public TObject {
 public:
  // Copies `Source` into this object. The base form asks the source to assign itself to this
  // object (AssignTo) and raises EConvertError ("Cannot assign a X to a Y") when neither side
  // knows the other.
  virtual void Assign(const TPersistent* Source);
  const TClassInfo* ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 protected:
  virtual void AssignTo(TPersistent* Dest) const;
};

// The state a component is in while the text form reader sets its properties.
enum TComponentStateFlag : uint8_t { csLoading = 1, csReading = 2, csDestroying = 4 };

class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* GetOwner() const { return FOwner; }
  TComponent* Owner() const { return FOwner; }

  const std::string& GetName() const { return FName; }
  // Sets the name. A non-empty name must be an identifier (a letter or '_' followed by
  // letters, digits and '_') and unique, without regard to case, among the owner's components;
  // otherwise EComponentError is raised and the name stays.
  virtual void SetName(const std::string& NewName);

  int64_t GetTag() const { return FTag; }
  void SetTag(int64_t v) { FTag = v; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const;
  // The owned component of that name, compared without regard to case; nullptr if none.
  TComponent* FindComponent(const std::string& AName) const;

  // Takes or gives up ownership of `c` (which is freed with this component while owned).
  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);

  uint8_t ComponentState() const { return FState; }
  // Called by the text form reader once all stored properties of this component are set.
  virtual void Loaded();
  void SetLoading(bool on);

  const TClassInfo* ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

 private:
  TComponent* FOwner = nullptr;
  std::string FName;
  int64_t FTag = 0;
  uint8_t FState = 0;
  std::vector<TComponent*> FComponents;
};

// True for a valid identifier of the text form format and of component names.
bool IsValidIdent(const std::string& s);

}  // namespace vek::platform

#endif  // VEK_PLATFORM_OBJECT_H_
