/*
 * Rebuilds a track list from libvlc's descriptions; every description walked counts against count,
 * whether or not it is kept.
 */
#include "player/tracklist.h"

void FillTrackList(CStringArray& list, int count, int limit, const std::vector<TrackDescription>& descriptions) {
    list.RemoveAll();
    if (count < 1 || count > limit) return;
    int walked = 0;
    for (const TrackDescription& d : descriptions) {
        // Skipped names still count: with count 3 and a blank second name, two entries result.
        if (walked++ >= count) break;
        CString name = d.name;
        name.Trim();
        if (name.GetLength() <= 1) continue;
        CString entry;
        entry.Format("%s::%d", name.GetString(), d.id);
        list.Add(entry);
    }
}
