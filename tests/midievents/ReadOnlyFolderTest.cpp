// The read-only folder the event delete's and the MIDI tracks save's tests
// stand on (testsupport::RefusedFolder): no folder is made inside it, by the
// program's own folder call or by the C library's, while one is made beside
// it and inside it again once it is gone; the system's own failures still
// come through.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <cerrno>
#include <cstring>

#include "platform/FileErrors.h"
#include "platform/FolderItem.h"
#include "tests/support/TestSupport.h"

using platform::FolderItem;

namespace {

class ReadOnlyFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    locked = FolderItem(QDir(testsupport::TestHome()).filePath("Locked"));
    open = FolderItem(QDir(testsupport::TestHome()).filePath("Open"));
    ASSERT_TRUE(locked.CreateAsFolder());
    ASSERT_TRUE(open.CreateAsFolder());
  }
  FolderItem locked;
  FolderItem open;
};

// mkdir's outcome as "0" or the name of its errno.
std::string MakeFolder(const FolderItem& folder) {
  errno = 0;
  const int result = mkdir(QFile::encodeName(folder.Path()).constData(), 0755);
  return result == 0 ? "0" : std::strerror(errno);
}

}  // namespace

TEST_F(ReadOnlyFolderTest, NoFolderIsMadeInsideItWhileOneIsMadeBesideIt) {
  const std::string refused = std::strerror(EACCES);
  {
    const testsupport::RefusedFolder readOnly(locked.Path());
    struct Case {
      FolderItem folder;
      std::string outcome;
    };
    const Case cases[] = {
        {locked.Child("Sub"), refused},
        {locked.Child("Sub").Child("Deeper"), refused},
        {open.Child("Sub"), "0"},
        {open.Child("Sub"), std::strerror(EEXIST)},
        {open.Child("Missing").Child("Sub"), std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.folder.Path().toStdString());
      EXPECT_EQ(MakeFolder(c.folder), c.outcome);
    }
    EXPECT_FALSE(locked.Child("Sub").Exists());
    EXPECT_TRUE(open.Child("Sub").IsFolder());

    EXPECT_FALSE(locked.Child("Other").CreateAsFolder());
    EXPECT_EQ(platform::LastFileError(), QString::fromLocal8Bit(refused.c_str()));
    EXPECT_FALSE(QDir().mkpath(locked.Child("Path").Child("Deeper").Path()));
    EXPECT_FALSE(locked.Child("Other").Exists());
    EXPECT_FALSE(locked.Child("Path").Exists());
  }
  EXPECT_EQ(MakeFolder(locked.Child("Sub")), "0");
  EXPECT_TRUE(locked.Child("Other").CreateAsFolder());
  EXPECT_TRUE(locked.Child("Sub").IsFolder());
}
