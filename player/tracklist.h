// The track choices that the player menu lists: "name::id" for each choice libvlc describes.
#pragma once
#include <utility>
#include <vector>

#include "platform/cstring.h"

struct TrackDescription {
    CString name;  // as libvlc gives it (UTF-8)
    int id;
};

// Empties list, then, when 1 <= count <= limit, adds "trimmed name::id" for the first count
// descriptions whose trimmed name is longer than 1 byte. A count above the limit leaves the list
// empty: the menu has no room for more choices.
void FillTrackList(CStringArray& list, int count, int limit, const std::vector<TrackDescription>& descriptions);

constexpr int kMaxAudioTrackChoices = 5;
constexpr int kMaxSubtitleTrackChoices = 9;
