// The "Stream." list's handlers on the home screen.
#include "app/mywin.h"
#include "core/g.h"
#include "core/globals.h"

void Mywin::handle_stream() {
  // The stream handlers that fill the queue, and the rows they become, come with the streams;
  // until then the queue stays empty and this only repaints, as each cycle of the worker asks.
  Refresh();
}

void Mywin::find_subf() {}

void Mywin::doomscroll(wxListEvent& e) { e.Skip(); }

void Mywin::commentviews(wxListEvent& e) { e.Skip(); }

void Mywin::run_stream(StreamArgs&) {}

void Mywin::run_inbox(StreamArgs&) {}

void Mywin::run_friends_stream(StreamArgs&) {}
