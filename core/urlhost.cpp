/*
 * Takes the text after the first "://" and stops at the first ":", "/", "?" or "#".
 */
#include "core/urlhost.h"

CString HostOf(const CString& url) {
    int start = url.Find("://");
    if (start < 0) return CString();
    CString rest = url.Mid(start + 3);
    int stop = rest.FindOneOf(":/?#");
    return stop >= 0 ? rest.Left(stop) : rest;
}
