// Setting and removing environment variables in tests, on every host. On Windows both the
// C run-time's copy and the process environment block change, so that getenv and the
// Windows API see the same value.
#ifndef VEK_TESTING_ENV_H_
#define VEK_TESTING_ENV_H_

#include <optional>
#include <string>

namespace vek::testing {

void SetEnv(const std::string& name, const std::string& value);
void UnsetEnv(const std::string& name);

// Sets (or, with nullopt, removes) a variable for the scope's length, then puts back what
// was there.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace vek::testing

#endif  // VEK_TESTING_ENV_H_
