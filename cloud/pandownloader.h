// The separate downloader program that takes over the cloud-disk browser's download links.
#pragma once

class CTalvexApp;

// What a recognised download link does: the media reopened next starts from its beginning, and
// the downloader at app.downloaderPath is started without arguments unless it already runs (the
// link is not handed over). A missing downloader gives a notice. Returns true when it was started.
bool HandOverToDownloader(CTalvexApp& app);
