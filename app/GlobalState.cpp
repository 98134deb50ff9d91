#include "app/GlobalState.h"


namespace GlobalMethods {

QPointer<RunWindow> PlayListEditor;
qint32 ProcessorSpeed = 0;
bool FileValidityCheck = false;
platform::FolderItem TheAudioFolder;

}  // namespace GlobalMethods
