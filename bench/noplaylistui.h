// A play-list desktop side that does nothing, for benchmarks that drive the play-list logic alone.
#pragma once
#include "library/playlistlogic.h"

struct NoPlayListUi : PlayListUi {
    CString BrowseForFolder(const CString&) override { return CString(); }
    bool ConfirmFolderRemoval() override { return false; }
    void PostFrameCommand(const CString&) override {}
    void ShowInFileManager(const CString&) override {}
    void SetClipboardText(const CString&) override {}
    void SetTimer(unsigned, unsigned) override {}
    void KillTimer(unsigned) override {}
    void StartTedAddressJob() override {}
};
