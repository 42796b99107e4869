// The folder lock of a run: exclusive while held, free again once its
// holder is gone, and never a change to the file it locks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame/run_lock.h"
#include "support/test_support.h"

TEST(RunLock, HeldByOneHolderAtATime) {
  xur::test::scratch_dir dir("runlock");
  const std::string path = dir.file("XUR.lock");
  dir.write("XUR.lock", "a user's words\n");  // the lock file is only locked, never written

  std::string reason;
  auto first = std::make_unique<xur::run_lock>();
  ASSERT_TRUE(first->take(path, reason)) << reason;
  EXPECT_TRUE(first->held());

  xur::run_lock second;
  EXPECT_FALSE(second.take(path, reason));
  EXPECT_EQ(reason, "Another run in this folder holds it");
  EXPECT_FALSE(second.held());

  first.reset();  // as when the first run ends, however it ends
  EXPECT_TRUE(second.take(path, reason)) << reason;
  EXPECT_EQ(xur::test::read_file(path), "a user's words\n");

  xur::run_lock nowhere;
  EXPECT_FALSE(nowhere.take(dir.file("no/such/folder/XUR.lock"), reason));
  EXPECT_EQ(reason, "No such file or directory");
}
