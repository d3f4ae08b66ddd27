// The cloud-disk browser's own pages, in program text: shown for home when no cloud-disk address
// is set, and in place of the web engine's error page when a page cannot be opened.
#pragma once
#include "platform/cstring.h"

CString NoCloudDiskAddressPage();
CString PageNotOpenedPage(const CString& url);
