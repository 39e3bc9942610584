// A component with one published property of every kind, a nested persistent object and an
// event, for the tests of the text form format.
#ifndef VEK_TESTING_SAMPLE_COMPONENT_H_
#define VEK_TESTING_SAMPLE_COMPONENT_H_

#include <string>
#include <vector>

#include "vek/platform/properties.h"

namespace vek::testing {

enum TSampleMode : uint8_t { smFirst, smSecond, smThird };

class TSampleFont : public platform::TPersistent {
 public:
  int64_t GetSize() const { return size_; }
  void SetSize(int64_t v) { size_ = v; }
  const std::string& GetFace() const { return face_; }
  void SetFace(const std::string& v) { face_ = v; }
  const platform::TClassInfo* ClassInfo() const override { return &StaticClassInfo(); }
  static const platform::TClassInfo& StaticClassInfo();

 private:
  int64_t size_ = 8;
  std::string face_;
};

class TSample : public platform::TComponent {
 public:
  explicit TSample(platform::TComponent* owner) : TComponent(owner) {}
  int64_t GetCount() const { return count_; }
  void SetCount(int64_t v) {
    count_ = v;
    log_.push_back("Count");
  }
  bool GetActive() const { return active_; }
  void SetActive(bool v) {
    active_ = v;
    log_.push_back("Active");
  }
  TSampleMode GetMode() const { return mode_; }
  void SetMode(TSampleMode v) {
    mode_ = v;
    log_.push_back("Mode");
  }
  char GetMark() const { return mark_; }
  void SetMark(char v) { mark_ = v; }
  const std::string& GetCaption() const { return caption_; }
  void SetCaption(const std::string& v) {
    caption_ = v;
    log_.push_back("Caption");
  }
  platform::Extended GetRatio() const { return ratio_; }
  void SetRatio(platform::Extended v) { ratio_ = v; }
  TSampleFont* GetFont() { return &font_; }
  platform::TNotifyEvent OnPing;
  // Setter calls in order, and whether Loaded ran.
  const std::vector<std::string>& Log() const { return log_; }
  void Loaded() override {
    TComponent::Loaded();
    log_.push_back("Loaded");
  }
  const platform::TClassInfo* ClassInfo() const override { return &StaticClassInfo(); }
  static const platform::TClassInfo& StaticClassInfo();

 private:
  int64_t count_ = 0;
  bool active_ = true;
  TSampleMode mode_ = smFirst;
  char mark_ = '*';
  std::string caption_;
  platform::Extended ratio_ = 0;
  TSampleFont font_;
  std::vector<std::string> log_;
};

// Registers TSample so that the text form reader can create it.
void RegisterSampleComponent();

}  // namespace vek::testing

#endif  // VEK_TESTING_SAMPLE_COMPONENT_H_
