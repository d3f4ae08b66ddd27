// The host part of a web address.
#pragma once
#include "platform/cstring.h"

// "pan.example.com" of "http://pan.example.com:80/x"; the empty text when the address has no "://".
CString HostOf(const CString& url);
