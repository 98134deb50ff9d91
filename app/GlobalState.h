#pragma once
// Module state of GlobalMethods that several subsystems share: the open
// windows and the facts start-up gathers.
#include <QPointer>

#include "app/AudioFolder.h"

class RunWindow;

namespace GlobalMethods {

// The one main window; null before start-up has created it and after it closed.
extern QPointer<RunWindow>& PlayListEditor;

// Processor clock in MHz, read once at start-up.
extern qint32& ProcessorSpeed;

// Open every song with the media layer while a playlist opens and leave out
// the ones that fail (preference "FileValidityCheck", read when the main
// window opens).
extern bool& FileValidityCheck;

}  // namespace GlobalMethods
