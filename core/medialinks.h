// Address texts of web links: the host part of an address.
#pragma once
#include "platform/cstring.h"

// The host (with its port, when given) of "scheme://host:port/path?query"; the empty text when the
// address has no "://".
CString HostOfUrl(const CString& url);
