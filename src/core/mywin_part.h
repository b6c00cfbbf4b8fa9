// The base of each subsystem's part of the main window.
#pragma once

class Mywin;

// A subsystem adds its screens to the main window as one part:
//
//   // listings/listing_screens.h
//   class ListingScreens : public MywinPart<ListingScreens> {
//    public:
//     void browse_sub(...);       // becomes Mywin::browse_sub
//     ui::ReportList* creddit{};  // a main-window field this part owns
//   };
//
// and adds `public ListingScreens` to the bases of Mywin in app/mywin.h. Inside the part's .cpp,
// which includes app/mywin.h, win() is the whole main window (its screen switch, other parts'
// fields, the wxFrame itself).
template <class Part>
class MywinPart {
 protected:
  Mywin* win() { return static_cast<Mywin*>(static_cast<Part*>(this)); }
  const Mywin* win() const { return static_cast<const Mywin*>(static_cast<const Part*>(this)); }
};
