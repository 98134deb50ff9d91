// Reading the update server's version description and ranking versions.
#include <gtest/gtest.h>

#include "online/VersionDescription.h"

using online::VersionEntry;

namespace {

// A stage 3 version gets major * 10000 + minor * 100 + fix, so 2.3.5 gives 20305. Stages 1 and 2
// leave the fix out and take one off: 2.4.7 at stage 2 gives 20400 - 1 = 20399, above 2.3.5 and
// below 2.4.0. Parts above 99 run into the next place, so 1.100.0 and 2.0.0 share the key 20000.
TEST(VersionDescriptionTest, ComparisonKeys) {
  const struct {
    qint32 major, minor, fix, stage;
    qint64 key;
  } cases[] = {
      {2, 3, 5, 3, 20305},
      {2, 4, 0, 1, 20399},   // a pre-release ranks just below its release
      {2, 4, 7, 2, 20399},   // whatever its bug-fix level
      {1, 100, 0, 3, 20000}, // nothing is clamped
      {2, 0, 0, 3, 20000},
      {0, 0, 0, 3, 0},
      {2147483647, 0, 0, 3, 21474836470000},  // no overflow on a wild server number
  };
  for (const auto& c : cases)
    EXPECT_EQ(online::GetVersionNumberForComparison(c.major, c.minor, c.fix, c.stage), c.key)
        << c.major << "." << c.minor << "." << c.fix << " stage " << c.stage;
}

TEST(VersionDescriptionTest, ReadsTheProductsElement) {
  // Product and field names match whatever their case: QUORVANE is found for "Quorvane", and
  // currentmajorversion fills the major number.
  const QByteArray xml =
      "<?xml version=\"1.0\"?>\n"
      "<!-- the products -->\n"
      "<products>\n"
      "  <Other_Product><CurrentMajorVersion>9</CurrentMajorVersion></Other_Product>\n"
      "  <QUORVANE>\n"
      "    <currentmajorversion>2</currentmajorversion>\n"
      "    <CurrentMinorVersion> 4</CurrentMinorVersion>\n"
      "    <CURRENTBUGVERSION>1b</CURRENTBUGVERSION>\n"
      "    <CurrentBuildVersion>77</CurrentBuildVersion>\n"
      "    <Changes>Faster &amp; safer.\n  Second line </Changes>\n"
      "    <OSXDownload>https://h/q.zip</OSXDownload>\n"
      "    <MacInstallerFileName>Q.dmg</MacInstallerFileName>\n"
      "    <MacExecutableFileName>Install Q</MacExecutableFileName>\n"
      "    <MacDiskImageName>Q Disk</MacDiskImageName>\n"
      "    <WinDownload>https://h/q.exe</WinDownload>\n"
      "    <LinuxDownload>https://h/q-linux.zip</LinuxDownload>\n"
      "    <LinuxInstallerFileName>Quorvane-2.4.1</LinuxInstallerFileName>\n"
      "    <LinuxExecutableFileName>quorvane</LinuxExecutableFileName>\n"
      "    <Unknown>x</Unknown>\n"
      "  </QUORVANE>\n"
      "</products>\n";
  const auto entries = online::ParseVersionDescription(xml, "Quorvane");
  ASSERT_TRUE(entries);
  // Other_Product adds no entry. The test must stop here on any other count, since front() of an
  // empty vector is undefined.
  ASSERT_EQ(entries->size(), 1u);
  const VersionEntry& e = entries->front();
  // The parts come from "2", " 4" and "1b": a leading blank is skipped, and reading stops at the
  // first character that is no digit.
  EXPECT_EQ(online::VersionText(e), "2.4.1");
  EXPECT_EQ(e.build, 77);
  EXPECT_EQ(e.changes, "Faster & safer.\n  Second line ");  // unchanged, not trimmed
  EXPECT_EQ(e.osxDownload, "https://h/q.zip");
  EXPECT_EQ(e.macInstallerFileName, "Q.dmg");
  EXPECT_EQ(e.macExecutableFileName, "Install Q");
  EXPECT_EQ(e.macDiskImageName, "Q Disk");
  EXPECT_EQ(e.linuxDownload, "https://h/q-linux.zip");
  EXPECT_EQ(e.linuxInstallerFileName, "Quorvane-2.4.1");
  EXPECT_EQ(e.linuxExecutableFileName, "quorvane");
}

TEST(VersionDescriptionTest, MissingEmptyAndNonNumericValues) {
  // Each number falls back to 0 by itself: "two" has no digits, 99999999999 does not fit 32 bits,
  // and the bug-fix element is absent. Neither a wrong nor a missing number makes the parse fail.
  const auto entries = online::ParseVersionDescription(
      "<r><Quorvane><CurrentMajorVersion>two</CurrentMajorVersion><Changes/>"
      "<CurrentMinorVersion>99999999999</CurrentMinorVersion></Quorvane></r>",
      "Quorvane");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ(online::VersionText(entries->front()), "0.0.0");
  EXPECT_EQ(entries->front().changes, "");
  EXPECT_EQ(entries->front().linuxDownload, "");
}

TEST(VersionDescriptionTest, ASecondElementKeepsWhatItDoesNotName) {
  // The second entry starts from the first one's values, so the major 2 carries over and 2.5.0
  // results. An empty Changes element does not clear the text either: "first" stays.
  const auto entries = online::ParseVersionDescription(
      "<r><Quorvane><CurrentMajorVersion>2</CurrentMajorVersion><Changes>first</Changes></Quorvane>"
      "<x/><quorvane><CurrentMinorVersion>5</CurrentMinorVersion><Changes></Changes></quorvane></r>",
      "Quorvane");
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ(online::VersionText((*entries)[0]), "2.0.0");
  EXPECT_EQ(online::VersionText((*entries)[1]), "2.5.0");
  EXPECT_EQ((*entries)[1].changes, "first");
}

TEST(VersionDescriptionTest, OnlyDirectChildrenOfTheRootAreProducts) {
  // A Quorvane one level deeper is passed over, and Quorvane_Pro is no match because the whole
  // name counts, not its beginning.
  const auto entries = online::ParseVersionDescription(
      "<r><group><Quorvane><CurrentMajorVersion>9</CurrentMajorVersion></Quorvane></group>"
      "<Quorvane_Pro><CurrentMajorVersion>8</CurrentMajorVersion></Quorvane_Pro></r>",
      "Quorvane");
  ASSERT_TRUE(entries);
  // A document without the product is still readable: the result holds an empty list, unlike the
  // missing result for malformed text.
  EXPECT_TRUE(entries->empty());
}

TEST(VersionDescriptionTest, TextThatIsNotADocumentIsRefused) {
  const char* bodies[] = {
      "",
      "   \n",
      "<html><body>Not found</body>",       // unclosed
      "<r><Quorvane></r>",                  // badly nested
      "Service unavailable",
      "<r/><second/>",                      // two roots
  };
  for (const char* body : bodies) EXPECT_FALSE(online::ParseVersionDescription(body, "Quorvane")) << body;
}

TEST(VersionDescriptionTest, DisplayNameTurnsUnderscoresIntoBlanks) {
  EXPECT_EQ(online::DisplayName("Quorvane_Live_Pro"), "Quorvane Live Pro");
  EXPECT_EQ(online::DisplayName("Quorvane"), "Quorvane");
}

}  // namespace
