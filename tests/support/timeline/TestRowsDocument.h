#pragma once
// Rows bound the one way, for the tests of the frame's parts that need a
// binding's rows and nothing of a file: the document over them is written on
// close by the test's own rule (it reads and writes no file), so the
// binding's File commands leave it alone and nothing is ever unsaved.
#include "timeline/RowSchema.h"
#include "timeline/SequenceDocument.h"
#include "timeline/TimelineRows.h"
#include "timeline/ui/DocumentBinding.h"

namespace timeline::test {

class TestRowsDocument final : public EditorDocument {
 public:
  static constexpr bool writtenOnClose = true;
  TestRowsDocument(TimelineRows& rows, DocumentHost* host) : EditorDocument(rows, host) {}
};

// The binding's rows of `schema`, empty.
inline TimelineRows& BindTestRows(DocumentBinding& binding, const RowSchema& schema) {
  binding.Bind<TestRowsDocument>(schema, {});
  return *binding.Rows();
}

}  // namespace timeline::test
