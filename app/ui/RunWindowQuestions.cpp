// The questions' ties to the main window: its answers and its library list.
#include "app/GlobalState.h"
#include "app/ui/MainWindowQuestions.h"
#include "app/ui/QuestionWindows.h"
#include "platform/widgets/ListBox.h"
#include "ui/mainwindow/RunWindow.h"

// The pointers lead straight into the main window's own fields, so a button's answer lands there
// at once. They hold only as long as that window lives; fetch them anew for each question.
FileReplaceAnswers MainWindowReplaceAnswers() {
  FileReplaceAnswers answers;
  if (RunWindow* window = GlobalMethods::PlayListEditor) {
    answers.useSubstitute = &window->UseSubstituteFile;
    answers.substituteAll = &window->SubstituteAllFiles;
    answers.manual = &window->ManuallyReplacedFile;
  }
  return answers;
}

platform::ListBox* MainWindowPlaylistLibrary() {
  RunWindow* window = GlobalMethods::PlayListEditor;
  return window ? window->PlayListLibraryList : nullptr;
}

