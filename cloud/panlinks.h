// Which navigations of the cloud-disk browser are file downloads that the separate downloader
// program takes over instead of the browser.
#pragma once
#include "platform/cstring.h"

class CTalvexApp;

// Hosts of the cloud-disk services whose download links are recognised (host names, no port).
// All three are the host of the configured cloud-disk home page unless a caller sets them apart.
struct CloudDiskHosts {
    CString first;   // its links carry "file=" or "/files/"
    CString second;  // home page host/netdisk/index.html; downloads dl.host/ and host/download/
    CString third;   // download node host:8080/cdlnode/dl/
    static CloudDiskHosts FromHomeUrl(const CString& homeUrl);
};

bool IsCloudDownloadLink(const CString& url, const CloudDiskHosts& hosts, CTalvexApp& app);
