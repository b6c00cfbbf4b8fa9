/*
 * Checks the consent dialog as built, then run modally with each way of closing it, then shown
 * without a modal run so that key presses reach it. The answer is read from g.log_ok, which the
 * dialog sets itself. The tests that answer it therefore hold a guard that puts the shared
 * settings back.
 */
#include "errors/datapro.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "core/g.h"
#include "core/ui/accessible.h"
#include "harness/controls.h"
#include "harness/harness.h"

namespace {

// Copies all the settings when made and writes them back when destroyed, so a test that an ASSERT
// ends early restores them too.
struct LogOkGuard {
  const Settings saved = g.settings();
  ~LogOkGuard() { g.settings() = saved; }
};

}  // namespace

TEST(Datapro, IsBuiltForTheScreenReader) {
  datapro d(nullptr, kConsentTitle, kConsentMessage);
  EXPECT_EQ(d.GetTitle(), "");
  EXPECT_EQ(d.t1->GetValue(), kConsentMessage);
  EXPECT_FALSE(d.t1->IsEditable());
  EXPECT_FALSE(d.t1->IsMultiLine());
  EXPECT_EQ(ui::accessible_name(d.t1), "Quick piece of admin.");
  // Without a title it is announced by its prompt, not as a bare "dialog".
  d.Show();
  EXPECT_EQ(ui::accessible_name(&d), "Quick piece of admin.");
  EXPECT_EQ(d.GetTitle(), "");
  EXPECT_EQ(d.allow_button->GetLabel(),
            "Allow Olvo For Reddit to report errors to our server for program improvement.");
  EXPECT_EQ(d.disallow_button->GetLabel(),
            "Do not allow Olvo For Reddit to report errors to our server for program "
            "improvement.");
}

TEST(Datapro, EveryWayOfClosingSetsConsent) {
  LogOkGuard guard;
  enum How { Allow, Disallow, Close };
  // Both starting values are tried, so a way of closing that left consent untouched would show:
  // Close from true must end at false.
  struct Case {
    How how;
    bool before;
    bool after;
  } cases[] = {
      {Allow, false, true},     {Allow, true, true},  {Disallow, true, false},
      {Disallow, false, false}, {Close, true, false}, {Close, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "how=" << c.how << " before=" << c.before);
    g.log_ok = c.before;
    auto* d = new datapro(nullptr, kConsentTitle, kConsentMessage);
    // Queued before ShowModal(), which does not return until the dialog has been answered.
    harness::Dialogs expect;
    expect.dialog<datapro>([&](datapro& shown) {
      if (c.how == Allow) harness::click(shown.allow_button);
      if (c.how == Disallow) harness::click(shown.disallow_button);
      if (c.how == Close) shown.Close();
      return wxID_OK;
    });
    d->ShowModal();
    d->Destroy();
    EXPECT_EQ(g.log_ok, c.after);
  }
}

// Real key presses: the dialog is up without a modal run, so the test can type into it.
TEST(Datapro, EscapeRefusesAndTabWalksToTheButtons) {
  LogOkGuard guard;
  g.log_ok = true;
  auto* d = new datapro(nullptr, kConsentTitle, kConsentMessage);
  d->Show();
  ASSERT_TRUE(harness::wait_until([&] { return d->IsShownOnScreen(); }));
  d->Raise();
  ASSERT_TRUE(harness::wait_until([&] { return wxWindow::FindFocus() == d->t1; }))
      << "the read-only field takes the focus";

  // Simulated keys go to whatever window has the focus, so typing starts only once the first field
  // is known to have it.
  wxUIActionSimulator sim;
  sim.Char(WXK_TAB);
  EXPECT_TRUE(harness::wait_until([&] { return wxWindow::FindFocus() == d->allow_button; }));
  sim.Char(WXK_TAB);
  EXPECT_TRUE(harness::wait_until([&] { return wxWindow::FindFocus() == d->disallow_button; }));
  sim.Char(WXK_ESCAPE);
  // The key arrives through the event queue, so the result is polled. Consent began as true, so
  // false can only come from the refusal.
  EXPECT_TRUE(harness::wait_until([&] { return !g.log_ok; }));
  d->Destroy();
}
