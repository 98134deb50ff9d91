#include "app/GlobalState.h"

#include "platform/ModuleState.h"

namespace GlobalMethods {

namespace {
struct State {
  QPointer<RunWindow> PlayListEditor;
  qint32 ProcessorSpeed = 0;
  bool FileValidityCheck = false;
  platform::FolderItem TheAudioFolder;
};
State state;
// The main window is not deleted here: whoever made it owns it.
platform::ModuleReset reset("GlobalMethods.GlobalState", [] { state = State(); });
}  // namespace

QPointer<RunWindow>& PlayListEditor = state.PlayListEditor;
qint32& ProcessorSpeed = state.ProcessorSpeed;
bool& FileValidityCheck = state.FileValidityCheck;
platform::FolderItem& TheAudioFolder = state.TheAudioFolder;

}  // namespace GlobalMethods
