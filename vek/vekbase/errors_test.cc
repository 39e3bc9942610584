/*
 * Throws each module's error class and catches it as EVEKError, and checks at compile time how the
 * classes derive from one another.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "vek/cpuid/errors.h"
#include "vek/dstruct/errors.h"
#include "vek/filesys/errors.h"
#include "vek/stringl/errors.h"

namespace {

template <class E>
bool CaughtAsVEKError() {
  try {
    throw E("Component \"X\": failed");
  } catch (const Vekbase::EVEKError& e) {
    // True when the message, quotes included, arrives unchanged through the base class. An
    // exception outside the family is not caught here and fails the test.
    return std::string(e.what()) == "Component \"X\": failed";
  }
}

TEST(ErrorClasses, OneFamilyUnderEVEKError) {
  EXPECT_TRUE(CaughtAsVEKError<Stringl::EVEKStringlError>());
  EXPECT_TRUE(CaughtAsVEKError<Filesys::EVEKFileSysError>());
  EXPECT_TRUE(CaughtAsVEKError<Dstruct::EVEKDStructError>());
  EXPECT_TRUE(CaughtAsVEKError<Cpuid::EVEKCpuIdError>());
  static_assert(std::is_base_of_v<vek::platform::Exception, Vekbase::EVEKError>);
  // Module errors are siblings: catching one module's class does not catch another's.
  static_assert(!std::is_base_of_v<Filesys::EVEKFileSysError, Cpuid::EVEKCpuIdError>);
  // Platform errors stay apart from the library's.
  static_assert(!std::is_base_of_v<Vekbase::EVEKError, vek::platform::EReadError>);
}

}  // namespace
