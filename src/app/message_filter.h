// A message filter of the UI thread's message loop: it sees every queued message before
// it is translated and dispatched.
#pragma once

#include "platform/types.h"

class CMessageFilter {
  public:
    // Nonzero: the message is consumed and is neither translated nor dispatched.
    virtual int PreTranslateMessage(platform::Message* msg) = 0;
    virtual ~CMessageFilter() = default;
};
