#pragma once
// The folders and programs a test finds. Their paths are compiled into one
// generated file per test program (glass_test_paths in tests/CMakeLists.txt),
// not into each object: a clone in another folder then still finds every
// other object in the compile cache. A program built outside glass_test may
// still pass a path as a compile definition instead.

namespace glass_test {
extern const char* const kSourceDir;
extern const char* const kFixtureDir;
extern const char* const kFixtureCacheDir;
extern const char* const kSetupExe;
extern const char* const kTableLayoutsFile;
extern const char* const kPortalProgram;
extern const char* const kCgiPageProgram;
}  // namespace glass_test

#ifndef GLASS_SOURCE_DIR
#define GLASS_SOURCE_DIR (::glass_test::kSourceDir)
#endif
#ifndef GLASS_FIXTURE_DIR
#define GLASS_FIXTURE_DIR (::glass_test::kFixtureDir)
#endif
#ifndef GLASS_FIXTURE_CACHE_DIR
#define GLASS_FIXTURE_CACHE_DIR (::glass_test::kFixtureCacheDir)
#endif
#ifndef GLASS_SETUP_EXE
#define GLASS_SETUP_EXE (::glass_test::kSetupExe)
#endif
#ifndef TABLE_LAYOUTS_FILE
#define TABLE_LAYOUTS_FILE (::glass_test::kTableLayoutsFile)
#endif
#ifndef GLASS_PORTAL_PROGRAM
#define GLASS_PORTAL_PROGRAM (::glass_test::kPortalProgram)
#endif
#ifndef PORTAL_PROGRAM
#define PORTAL_PROGRAM (::glass_test::kPortalProgram)
#endif
#ifndef CGI_PAGE_PROGRAM
#define CGI_PAGE_PROGRAM (::glass_test::kCgiPageProgram)
#endif
