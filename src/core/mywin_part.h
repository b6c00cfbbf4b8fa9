// The base of each subsystem's part of the main window.
#pragma once

class MainWindow;

// A subsystem adds its screens to the main window as one part:
//
//   // listings/listing_screens.h
//   class ListingScreens : public MywinPart<ListingScreens> {
//    public:
//     void browse_sub(...);       // becomes Mywin::browse_sub
//     wxWeakRef<ui::ReportList> sort_by;  // a main-window handle this part owns
//   };
//
// and adds `public ListingScreens` to the bases of Mywin in app/mywin.h and one line to the
// list at the end of app/mywin.cpp. Inside the part, window() is what every part uses of the
// main window (core/main_window.h); another part is reached with `PostScreens::of(window())`
// after including that part's header, so that every call between parts shows in the includes.
template <class Part>
class MywinPart {
 public:
  // The part `Part` of the main window `w`.
  static Part& of(MainWindow& w);
  static const Part& of(const MainWindow& w);
  MainWindow& window();
  const MainWindow& window() const;
};
