// The program's web server: its base address is a setting (the profile's "Server" section,
// entry "WebServer", e.g. "http://127.0.0.1:8080"), empty by default. With no base every address
// on it is empty, and a request for an empty address fails at once.
#pragma once
#include "platform/cstring.h"

CString GetWebServerBase();
void SetWebServerBase(const CString& base);
// Base followed by path ("/subs/ted/TEDINFO.jar"); empty when no server is configured.
CString WebServerUrl(const CString& path);
// The address of the server subtitle of a media title: the name percent-encoded as UTF-8.
CString ServerSubtitleUrl(const CString& serverSubtitleName);
