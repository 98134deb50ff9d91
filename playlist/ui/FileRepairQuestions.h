#pragma once
// The repair's two questions about a missing file (SubstituteFile and
// GetManualReplacementFile ask them through their FileRepairContext): the
// proposal of a same-named file, and the offer to look for one by hand.
#include <QString>

#include "playlist/SavedFileReference.h"

namespace FileRepairQuestions {

// "OK", "OK for All" or "Cancel" to `candidate` for the file named `wanted`
// (AlertReplaceFile, modal).
void ProposeSubstitute(const QString& wanted, const platform::FolderItem& candidate, const FileReplaceAnswers& answers);
// `message` with the offer to look for a replacement; "OK" opens the file
// dialog in `folder` with the file type `filter` (ManualReplaceFile, modal).
void AskForReplacement(const QString& message, const platform::FolderItem& folder, const QString& filter,
                       const FileReplaceAnswers& answers);

// `context` with the two questions asked in these windows.
FileRepairContext Asked(FileRepairContext context);

}  // namespace FileRepairQuestions
