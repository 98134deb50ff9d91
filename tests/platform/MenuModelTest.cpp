#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "platform/MenuModel.h"
#include "platform/MenuTarget.h"

// The menu model with a menu target that is no window: the commands and the
// enabling pass reach the target in front through the interface alone.

namespace {

class PlainTarget : public platform::MenuTarget {
 public:
  // What each handler answers, by item name.
  std::map<QString, bool> handlers;
  QStringList ran;

  bool HandleMenuCommand(const QString& itemName, int index) override {
    const auto found = handlers.find(itemName);
    if (found == handlers.end()) return false;
    ran << QStringLiteral("%1 %2").arg(itemName).arg(index);
    return found->second;
  }
  bool HasMenuHandler(const QString& itemName) const override { return handlers.count(itemName) > 0; }
  void Event_EnableMenuItems() override {}
};

PlainTarget* g_front = nullptr;
platform::MenuTarget* PlainFront() { return g_front; }

// `target` (none for nullptr) is in front while it lives; the windows' own
// finder comes back after.
class InFront {
 public:
  explicit InFront(PlainTarget* target) : previous_(platform::SetFrontMenuTargetFinder(&PlainFront)) {
    g_front = target;
  }
  ~InFront() {
    g_front = nullptr;
    platform::SetFrontMenuTargetFinder(previous_);
  }
  InFront(const InFront&) = delete;
  InFront& operator=(const InFront&) = delete;

 private:
  platform::FrontMenuTargetFinder previous_;
};

TEST(MenuModelTargets, ACommandGoesToTheTargetInFrontThenToTheApplication) {
  struct Case {
    const char* what;
    bool front;                       // a target is in front
    std::optional<bool> frontAnswer;  // its handler of the command, if it has one
    std::optional<bool> appAnswer;    // the application's handler, if there is one
    bool dispatched;
    bool frontRan;
    bool appRan;
  };
  const Case cases[] = {
      {"the front target takes it", true, true, true, true, true, false},
      {"the front target passes it on", true, false, true, true, true, true},
      {"the front target passes it on to nobody", true, false, std::nullopt, false, true, false},
      {"the front target has no handler", true, std::nullopt, false, false, false, true},
      {"nothing in front", false, std::nullopt, true, true, false, true},
      {"nobody handles it", false, std::nullopt, std::nullopt, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlainTarget target;
    if (c.frontAnswer) target.handlers[QStringLiteral("EditCut")] = *c.frontAnswer;
    platform::MenuModel model;
    QStringList appRan;
    if (c.appAnswer) {
      const bool answer = *c.appAnswer;
      model.SetApplicationHandler(QStringLiteral("EditCut"), [&appRan, answer](int index) {
        appRan << QString::number(index);
        return answer;
      });
    }
    InFront front(c.front ? &target : nullptr);
    EXPECT_EQ(model.Dispatch(QStringLiteral("EditCut"), 3), c.dispatched);
    EXPECT_EQ(target.ran, c.frontRan ? QStringList{QStringLiteral("EditCut 3")} : QStringList{});
    EXPECT_EQ(appRan, c.appRan ? QStringList{QStringLiteral("3")} : QStringList{});
  }
}

TEST(MenuModelTargets, CommandsThatNobodyWithTheTargetInFrontHandlesAreDisabled) {
  platform::MenuModel model;
  platform::MenuItem* edit = model.Root().Append(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
  for (const char* name : {"EditCut", "EditPreferences", "EditUndo"}) edit->Append(QString::fromUtf8(name), QString());
  edit->AppendSeparator();
  model.SetApplicationHandler(QStringLiteral("EditPreferences"), [](int) { return true; });
  PlainTarget target;
  target.handlers[QStringLiteral("EditCut")] = true;

  const auto enabled = [&] {
    QStringList names;
    for (int i = 0; i < edit->Count(); ++i)
      if (!edit->Item(i)->IsSeparator && edit->Item(i)->Enabled) names << edit->Item(i)->Name;
    return names;
  };
  EXPECT_TRUE(model.Handles(QStringLiteral("EditCut"), &target));
  EXPECT_FALSE(model.Handles(QStringLiteral("EditCut"), nullptr));
  model.DisableUnhandled(&target);
  EXPECT_EQ(enabled(), (QStringList{QStringLiteral("EditCut"), QStringLiteral("EditPreferences")}));
  EXPECT_TRUE(edit->Enabled);  // a menu stays: only its commands are looked at

  model.ApplyAutoEnable();
  model.DisableUnhandled(nullptr);
  EXPECT_EQ(enabled(), QStringList{QStringLiteral("EditPreferences")});
}

}  // namespace
