// Precompiled header of the benchmarks that run the whole program's window
// (bench/CMakeLists.txt picks them: those that include RunWindow.h). Each of
// them parsed these headers of ours itself, at 2 s a benchmark. Only what all
// of them include: cmake/pch.h, the Qt headers they all name, and the
// program's headers every one of them includes.
#pragma once
#include "cmake/pch.h"

#include <QApplication>
#include <QDir>

#include "app/GlobalState.h"
#include "app/Main.h"
#include "platform/widgets/ListBox.h"
#include "ui/mainwindow/RunWindow.h"
