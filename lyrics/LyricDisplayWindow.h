#pragma once
// The separate lyric window.
#include <QPointer>

#include "platform/Window.h"

class LyricDisplayWindow : public platform::Window {
 public:
  // Creating one opens and shows it.
  explicit LyricDisplayWindow(QWidget* parent = nullptr);
};

namespace GlobalMethods {
// The lyric window the Lyric Window command opened last.
extern QPointer<LyricDisplayWindow>& AltLyricDisplay;
}  // namespace GlobalMethods
