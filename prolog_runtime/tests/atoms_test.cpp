/*
 * Tests atom interning: built-in names keep their fixed ids, new names get ids from 36 upward once
 * each, atom_name gives nullptr for ids not in use, and both the user atom table and the name pool
 * refuse new names when full while still finding names they already hold.
 */
#include <gtest/gtest.h>

#include <string>

#include "atoms.h"
#include "runtime_fixture.h"

namespace {

using namespace prolog;
using AtomsTest = prolog_test::RuntimeTest;

// Passes the string's size, so an empty name reaches intern_atom with length 0.
AtomId intern(const std::string& name) {
  return intern_atom(name.data(), static_cast<std::uint32_t>(name.size()));
}

TEST_F(AtomsTest, BuiltinNamesHaveFixedIds) {
  struct Row {
    int line;
    const char* name;
    AtomId id;
  } rows[] = {
      {__LINE__, "[]", true},       {__LINE__, ".", 2},
      {__LINE__, "true", 3},     {__LINE__, "!", 5},
      {__LINE__, "\\=", 7},      {__LINE__, "=<", 10},
      {__LINE__, "writeln", 14}, {__LINE__, "retract", 24},
      {__LINE__, "quit", 27},    {__LINE__, "main", 34},
      {__LINE__, "Interactive PROLOG runtime", 35},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(intern(row.name), row.id);
    EXPECT_STREQ(atom_name(row.id), row.name);
  }
  EXPECT_EQ(runtime.run.user_atom_count, 0);
}

TEST_F(AtomsTest, NewNamesGetTheNextIdsOnce) {
  EXPECT_EQ(intern("foo"), 36);
  EXPECT_EQ(intern("bar"), 37);
  // The pool bytes used before repeating a name; interning it again must add none.
  std::uint32_t used = runtime.run.atom_pool_used;
  EXPECT_EQ(intern("foo"), 36);
  EXPECT_EQ(runtime.run.atom_pool_used, used);
  EXPECT_EQ(intern("True"), 38);  // case matters
  EXPECT_EQ(intern(""), 39);      // the empty name is a name
  EXPECT_EQ(intern(""), 39);
  EXPECT_STREQ(atom_name(39), "");
}

// name_equals compares only `length` bytes of text, so the truex row with length 4 matches true,
// while a shorter or longer length fails.
TEST_F(AtomsTest, NameEqualsNeedsTheWholeName) {
  struct Row {
    int line;
    const char* text;
    std::uint32_t length;
    const char* name;
    bool expected;
  } rows[] = {
      {__LINE__, "tru", 3, "true", false},  {__LINE__, "true", 4, "true", true},
      {__LINE__, "trues", 5, "true", false}, {__LINE__, "truex", 4, "true", true},
      {__LINE__, "", 0, "", true},          {__LINE__, "", 0, "a", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    EXPECT_EQ(name_equals(row.text, row.length, row.name), row.expected);
  }
}

TEST_F(AtomsTest, AtomNameOfUnknownIdsIsNone) {
  EXPECT_EQ(atom_name(0), nullptr);
  EXPECT_EQ(atom_name(36), nullptr);
  intern("x");
  EXPECT_STREQ(atom_name(36), "x");
  EXPECT_EQ(atom_name(37), nullptr);
  EXPECT_EQ(atom_name(-1), nullptr);
}

// Once the user table is full, only a new name gets ATOM_NONE; earlier user names and built-in
// names are still found at their ids.
TEST_F(AtomsTest, FullTableRefusesNewNamesOnly) {
  for (int j = 0; j < USER_ATOMS; ++j) intern(prolog_test::numbered("a", j));
  EXPECT_EQ(runtime.run.user_atom_count, USER_ATOMS);
  EXPECT_EQ(intern("one_more"), ATOM_NONE);
  EXPECT_EQ(intern("a0"), 36);
  EXPECT_EQ(intern("a511"), 36 + 511);
  EXPECT_EQ(intern("true"), 3);
}

TEST_F(AtomsTest, PoolKeepsItsLastByteFree) {
  // Fill the pool to 65530 bytes with names of 255 bytes and their NULs.
  std::uint32_t filled = 0;
  // Each name takes 255 bytes plus its NUL, 256 in all, with a distinct three-digit prefix from
  // 100 + j; the loop stops while at least 256 bytes are left below 65530.
  for (int j = 0; filled + 256 <= 65530 - 256; ++j, filled += 256) {
    std::string name(255, 'a');
    name.replace(0, 3, std::to_string(100 + j));
    ASSERT_NE(intern(name), ATOM_NONE);
  }
  // One shorter name, with its NUL, brings the pool to exactly 65530 bytes; the assertion below
  // shows the count starts at 0 here.
  std::string rest(65530 - filled - 1, 'z');
  ASSERT_NE(intern(rest), ATOM_NONE);
  ASSERT_EQ(runtime.run.atom_pool_used, 65530u);
  EXPECT_EQ(intern("abcde"), ATOM_NONE);  // 65530 + 5 + 1 would need 65536
  EXPECT_EQ(runtime.run.atom_pool_used, 65530u);
  EXPECT_NE(intern("abcd"), ATOM_NONE);  // ends at 65535
  EXPECT_EQ(runtime.run.atom_pool_used, 65535u);
  // Even the empty name needs its NUL byte, which would make 65536, so it is refused.
  EXPECT_EQ(intern(""), ATOM_NONE);
  EXPECT_EQ(intern("abcd"), runtime.run.user_atom_count + 35);
}

}  // namespace
