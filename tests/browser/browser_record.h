#pragma once
// A browser state record owned by a test: the defaults, without a zoom stack until resetBrowserState
// or the key model makes one; the zoom stack it holds at the end goes with it.
#include "browser/browser_state.h"
#include "containers/dirnode.h"

namespace zib {

struct BrowserRecord : BrowserState {
  BrowserRecord() = default;
  BrowserRecord(const BrowserRecord&) = delete;
  BrowserRecord& operator=(const BrowserRecord&) = delete;
  BrowserRecord(BrowserRecord&& other) noexcept : BrowserState(other) { other.zoomStack = nullptr; }
  ~BrowserRecord() { freeDirnode(zoomStack, 1); }
};

}  // namespace zib
