#pragma once

class QAccessibleInterface;

// What a screen reader is told beyond Qt's own interfaces; installed once, before the application
// object, whose interface is among them.
namespace tillganglighet {

// The tab bars: each tab a page tab that can be chosen, the open one marked as chosen (Qt's own
// tabs mark it only as focused). The application: its open popup menus among its children (Qt's
// own leaves out every popup, so a menu opened from the tray is nowhere in the tree). Called before
// the application object for its interface, and again once it is there, before the first tab bar.
void installera();

// The application's interface as installera gives it, for a test.
QAccessibleInterface* nyttPrograminterface();

} // namespace tillganglighet
