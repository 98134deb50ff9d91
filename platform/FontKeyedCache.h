#pragma once
// What a list keeps of the texts it draws, per font: a handful of fonts
// (bold or italic cells, a hook's own), the oldest going past them; for
// each, the texts of a few screens of rows, started again past them.
#include <QFont>
#include <QHash>
#include <algorithm>
#include <vector>

namespace platform {

template <typename Key, typename Value>
class FontKeyedCache {
 public:
  // What is kept for `font` (drawn at `dpi`), with room for one more.
  QHash<Key, Value>& For(const QFont& font, int dpi = 0) {
    auto of = std::find_if(fonts_.begin(), fonts_.end(),
                           [&](const OfFont& f) { return f.dpi == dpi && f.font == font; });
    if (of == fonts_.end()) {
      if (fonts_.size() >= kFonts) fonts_.erase(fonts_.begin());
      fonts_.push_back({font, dpi, {}});
      of = fonts_.end() - 1;
    }
    if (of->kept.size() >= kTexts) of->kept.clear();
    return of->kept;
  }

 private:
  static constexpr size_t kFonts = 4;
  static constexpr qsizetype kTexts = 4096;
  struct OfFont {
    QFont font;
    int dpi = 0;
    QHash<Key, Value> kept;
  };
  std::vector<OfFont> fonts_;  // latest last
};

}  // namespace platform
