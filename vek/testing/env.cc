/*
 * Changes variables of the process environment, and lets a ScopedEnv save one when made and write
 * it back when destroyed.
 */
#include "vek/testing/env.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vek::testing {

void SetEnv(const std::string& name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value.c_str());
  SetEnvironmentVariableA(name.c_str(), value.c_str());
#else
  // The 1 replaces a value already there.
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

void UnsetEnv(const std::string& name) {
#ifdef _WIN32
  _putenv_s(name.c_str(), "");  // an empty value removes the variable
  SetEnvironmentVariableA(name.c_str(), nullptr);
#else
  unsetenv(name.c_str());
#endif
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // Copied before the change, since getenv's pointer may not outlive it. An unset variable leaves
  // old_ empty, which makes the destructor remove it.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value)
    SetEnv(name_, *value);
  else
    UnsetEnv(name_);
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    SetEnv(name_, *old_);
  else
    UnsetEnv(name_);
}

}  // namespace vek::testing
