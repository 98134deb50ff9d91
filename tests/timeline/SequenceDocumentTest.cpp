// The editors' shared document: the saves to the file a document is tied
// to, kept in the document's own members, and its end through the binding's
// pointer to the shared part.
#include "timeline/SequenceDocument.h"

#include <gtest/gtest.h>

#include <QDir>
#include <memory>

#include "platform/FileErrors.h"
#include "tests/support/TestSupport.h"
#include "tests/support/timeline/RecordingDocumentHost.h"
#include "tests/support/timeline/TestSchemas.h"
#include "tests/timeline/TimelineTestRows.h"

namespace {

using platform::FolderItem;
using platform::SaveOutcome;

// A document whose write succeeds or fails as the test says, and which says
// when it ends.
class ProbeDocument : public timeline::SequenceDocument {
 public:
  ProbeDocument(timeline::TimelineRows& rows, timeline::DocumentHost* host, bool* ended = nullptr)
      : SequenceDocument(rows, host, Tied, TiedExists), ended_(ended) {}
  ~ProbeDocument() override {
    if (ended_) *ended_ = true;
  }

  FolderItem Tied;
  bool TiedExists = false;
  bool writes = true;
  std::vector<QString> written;  // the paths written, in order

  struct FileRow {
    QStringList fields;
    const QStringList& Fields() const { return fields; }
  };
  bool Open(const FolderItem& file, platform::FileReading outcome, const std::vector<FileRow>& read) {
    return ShowRead(file, outcome, read, &FileRow::Fields);
  }
  // The probe has no file format of its own: the tests open through Open.
  bool ReadFile(const FolderItem&) override { return false; }
  void Clear() override { ShowEmptied(); }

 private:
  bool WriteRows(const FolderItem& file) override {
    if (!writes) return false;
    written.push_back(file.Path());
    return true;
  }
  bool* ended_;
};

struct DocumentFixture {
  timeline::TimelineRows rows{timeline::test::FineTolerances()};
  timeline::test::RecordingDocumentHost host;
  timeline::DocumentHost* Host() { return &host; }
  std::vector<QString> Recent() const {
    std::vector<QString> names;
    for (const FolderItem& file : host.recent) names.push_back(file.Name());
    return names;
  }
};

FolderItem InHome(const char* name) { return FolderItem(QDir(testsupport::TestHome()).filePath(name)); }

TEST(SequenceDocumentTest, SavesKeepTheDocumentsOwnTiedFileAndFlag) {
  enum class Command { SaveOwn, SaveTo };
  const struct Case {
    const char* what;
    Command command;
    bool tiedBefore;  // a file is tied before the save
    bool writes;
    bool written;        // the outcome
    const char* tiedAfter;  // the tied file's name afterwards ("" none)
    bool existsAfter;
  } cases[] = {
      {"Save with no file tied fails and ties nothing", Command::SaveOwn, false, true, false, "", false},
      {"Save writes the tied file", Command::SaveOwn, true, true, true, "Old.hks", true},
      {"a failed Save keeps the flag", Command::SaveOwn, true, false, false, "Old.hks", false},
      {"Save As ties the new file", Command::SaveTo, true, true, true, "New.hks", true},
      {"a failed Save As keeps the old file", Command::SaveTo, true, false, false, "Old.hks", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DocumentFixture f;
    ProbeDocument document(f.rows, f.Host());
    if (c.tiedBefore) document.Tied = InHome("Old.hks");
    document.writes = c.writes;
    document.SaveWasCancelled = true;
    document.WindowNeedsSaving = true;
    const SaveOutcome outcome =
        c.command == Command::SaveOwn ? document.SaveToOwnFile() : document.SaveToFile(InHome("New.hks"));
    EXPECT_EQ(outcome.IsWritten(), c.written);
    EXPECT_EQ(document.Tied.IsNull() ? QString() : document.Tied.Name(), QString::fromUtf8(c.tiedAfter));
    EXPECT_EQ(document.TiedExists, c.existsAfter);
    // A failed save changes no document state; a write marks it saved.
    EXPECT_EQ(document.SaveWasCancelled, !c.written);
    EXPECT_EQ(document.WindowNeedsSaving, !c.written);
    EXPECT_EQ(f.Recent(), c.written ? std::vector<QString>{QString::fromUtf8(c.tiedAfter)} : std::vector<QString>{});
    EXPECT_EQ(document.written.size(), c.written ? 1u : 0u);
  }
}

TEST(SequenceDocumentTest, OnlyAFileReadInFullIsOpenedAndTied) {
  const std::vector<ProbeDocument::FileRow> read = {{{"Late", "", "5"}}, {{"Early", "", "1"}}};
  for (const platform::FileReading outcome :
       {platform::FileReading::Read, platform::FileReading::CannotOpen, platform::FileReading::NotOfItsKind}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    const bool opened = outcome == platform::FileReading::Read;
    DocumentFixture f;
    f.rows.Load({timeline::test::MakeRow(f.rows.Schema(), "Kept", 2)});
    ProbeDocument document(f.rows, f.Host());
    document.Tied = InHome("Before.hks");
    EXPECT_EQ(document.Open(InHome("Show.hks"), outcome, read), opened);
    EXPECT_EQ(document.Tied.Name(), opened ? QStringLiteral("Show.hks") : QStringLiteral("Before.hks"));
    EXPECT_EQ(document.TiedExists, opened);
    // The file's rows in time order, marker i the file's row i; or the rows kept.
    const std::vector<QString> names = timeline::test::Names(f.rows);
    EXPECT_EQ(names, opened ? (std::vector<QString>{"Early", "Late"}) : std::vector<QString>{"Kept"});
    if (opened) {
      EXPECT_EQ(timeline::test::MarkerIds(f.rows), (std::vector<int>{1, 0}));
    }
    EXPECT_EQ(f.Recent(), opened ? std::vector<QString>{"Show.hks"} : std::vector<QString>{});
  }
}

TEST(SequenceDocumentTest, NewUntiesTheFile) {
  DocumentFixture f;
  ProbeDocument document(f.rows, f.Host());
  ASSERT_TRUE(document.Open(InHome("Show.hks"), platform::FileReading::Read, {}));
  document.Clear();
  // The name stays for the next dialog, but Save asks again.
  EXPECT_EQ(document.Tied.Name(), QStringLiteral("Show.hks"));
  EXPECT_FALSE(document.TiedExists);
  ASSERT_TRUE(document.SaveToOwnFile().IsWritten());
  EXPECT_EQ(document.written, std::vector<QString>{InHome("Show.hks").Path()});
}

TEST(SequenceDocumentTest, ADocumentHeldAsTheSharedPartEndsWhole) {
  // The editors' binding keeps its document as the shared part: ending it
  // there must end the editor's document, its tied file included.
  DocumentFixture f;
  bool ended = false;
  std::unique_ptr<timeline::SequenceDocument> held = std::make_unique<ProbeDocument>(f.rows, f.Host(), &ended);
  held.reset();
  EXPECT_TRUE(ended);
}

}  // namespace
