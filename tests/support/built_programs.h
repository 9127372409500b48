// The programs the end-to-end tests start, found beside the running test binary: the test binaries
// live in <build>/tests, the client in <build>/src and the sample-data maker in <build>/tools.
// Resolving them at run time, rather than baking the build folder's absolute path into every test
// object, keeps the objects the same in every checkout (so a compiler cache can share them).
#pragma once

namespace test_support {

// Absolute path of a program given relative to the build folder ("src/veyl-client").
const char* BuiltProgram(const char* relative_to_build);

}  // namespace test_support

#define VEYL_CLIENT_EXE ::test_support::BuiltProgram("src/veyl-client")
#define VEYL_SAMPLE_DATA_EXE ::test_support::BuiltProgram("tools/veyl-sample-data")
