#include "app/GlobalState.h"

#include "ui/mainwindow/RunWindow.h"

namespace GlobalMethods {

QPointer<RunWindow> PlayListEditor;
qint32 ProcessorSpeed = 0;
bool FileValidityCheck = false;

}  // namespace GlobalMethods
