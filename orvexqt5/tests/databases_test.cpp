// What each database call tells the user, for every build with a window:
// the texts of the normal run and of calls made out of order, over a file
// that keeps its statements in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "databases.h"

namespace {

using orvex::Databases;
using orvex::DatabaseText;

// A DatabaseFile that records what it was asked to do; `fail_on` makes
// the statement that starts with it fail, as a full disk would.
struct FakeFile : orvex::DatabaseFile {
  static inline std::vector<std::string> log;
  static inline bool there_before = false;
  static inline std::string fail_on;

  bool exists() const override { return there_before; }
  std::string open() override {
    log.push_back("open");
    return {};
  }
  std::string execute(const char* statement) override {
    log.push_back(statement);
    if (!fail_on.empty() && std::string(statement).rfind(fail_on, 0) == 0) {
      return "database or disk is full";
    }
    return {};
  }
  void close() override { log.push_back("close"); }
  void remove() override { log.push_back("remove"); }
};

std::unique_ptr<orvex::DatabaseFile> fake_file(const std::string& name) {
  FakeFile::log.push_back("file " + name);
  return std::make_unique<FakeFile>();
}

class DatabasesTest : public testing::Test {
 protected:
  void SetUp() override {
    FakeFile::log.clear();
    FakeFile::there_before = false;
    FakeFile::fail_on.clear();
    database_ = databases_.create_database();
    databases_.set_session(database_, databases_.create_session());
    databases_.set_text(database_, DatabaseText::Path, ".");
    databases_.set_text(database_, DatabaseText::DatabaseName, "DATA");
  }

  // The words of each call in turn, "error: " before those of a failure.
  std::string said(const orvex::Outcome& outcome) {
    return (outcome.ok ? "" : "error: ") + outcome.message;
  }

  Databases databases_{fake_file};
  std::uint32_t database_ = 0;
};

TEST_F(DatabasesTest, OpenCommitCloseSayWhatTheyDid) {
  EXPECT_EQ(said(databases_.open(database_)), "./DATA open");
  EXPECT_EQ(said(databases_.commit(database_)), "./DATA committed");
  EXPECT_EQ(said(databases_.close(database_)), "./DATA closed");
  const std::vector<std::string> expected = {
      "file ./DATA", "open", "BEGIN",
      "CREATE TABLE IF NOT EXISTS session_log(opened_at TEXT NOT NULL)",
      "INSERT INTO session_log(opened_at) VALUES (datetime('now'))",
      "COMMIT", "close"};
  EXPECT_EQ(FakeFile::log, expected);
}

// Calls out of their order are refused with a reason and change nothing.
TEST_F(DatabasesTest, CallsOutOfOrderAreRefusedWithTheirReason) {
  EXPECT_EQ(said(databases_.commit(database_)), "error: ./DATA has no transaction to commit");
  EXPECT_EQ(said(databases_.close(database_)), "error: ./DATA is not open");
  EXPECT_EQ(said(databases_.open(database_)), "./DATA open");
  EXPECT_EQ(said(databases_.open(database_)), "error: ./DATA is already open");
  EXPECT_EQ(said(databases_.commit(database_)), "./DATA committed");
  EXPECT_EQ(said(databases_.commit(database_)), "error: ./DATA has no transaction to commit");
  EXPECT_EQ(said(databases_.close(database_)), "./DATA closed");
  EXPECT_EQ(said(databases_.close(database_)), "error: ./DATA is not open");
  EXPECT_EQ(said(databases_.commit(7)), "error: there is no database 7");
}

TEST_F(DatabasesTest, ClosingBeforeTheCommitDropsTheChanges) {
  FakeFile::there_before = true;
  EXPECT_EQ(said(databases_.open(database_)), "./DATA open");
  EXPECT_EQ(said(databases_.close(database_)), "./DATA closed, uncommitted changes dropped");
  EXPECT_EQ(FakeFile::log.back(), "close");  // a file that was there stays
}

// A file the opening made, which the schema could not be written to, is
// removed; one that was there before is never removed.
TEST_F(DatabasesTest, OnlyAFileThisRunMadeIsRemovedWhenItHoldsNoDatabase) {
  for (bool there_before : {false, true}) {
    SCOPED_TRACE(there_before);
    FakeFile::log.clear();
    FakeFile::there_before = there_before;
    FakeFile::fail_on = "CREATE";
    EXPECT_EQ(said(databases_.open(database_)),
              "error: cannot open ./DATA: database or disk is full");
    EXPECT_EQ(FakeFile::log.back(), there_before ? "close" : "remove");
  }
}

// Databases ended with a connection open, as when the program is cut short
// between open and close, close it, and remove a file that this run made
// unless it was committed.
TEST_F(DatabasesTest, EndingWithAConnectionOpenKeepsOnlyWhatWasCommitted) {
  const std::string CREATE =
      "CREATE TABLE IF NOT EXISTS session_log(opened_at TEXT NOT NULL)";
  const std::string INSERT =
      "INSERT INTO session_log(opened_at) VALUES (datetime('now'))";
  struct Row {
    int line;
    bool there_before;
    bool committed;
    std::vector<std::string> log_ends;
  };
  const Row rows[] = {
      {__LINE__, false, false, {INSERT, "close", "remove"}},
      {__LINE__, false, true, {INSERT, "COMMIT", "close"}},
      {__LINE__, true, false, {"open", "BEGIN", CREATE, INSERT, "close"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    FakeFile::log.clear();
    FakeFile::there_before = row.there_before;
    {
      Databases ending{fake_file};
      std::uint32_t handle = ending.create_database();
      ending.set_text(handle, DatabaseText::DatabaseName, "DATA");
      EXPECT_EQ(said(ending.open(handle)), "DATA open");
      if (row.committed) {
        EXPECT_EQ(said(ending.commit(handle)), "DATA committed");
      }
    }
    ASSERT_GE(FakeFile::log.size(), row.log_ends.size());
    auto ends_at = FakeFile::log.end() -
                   static_cast<std::ptrdiff_t>(row.log_ends.size());
    EXPECT_EQ(std::vector<std::string>(ends_at, FakeFile::log.end()),
              row.log_ends);
  }
}

}  // namespace
