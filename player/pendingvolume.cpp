/*
 * Give stores the volume and tries it, so a null player leaves nothing pending. Keep retries only
 * while pending and the state is 3 (playing). A nonzero SetVolume result means the volume was not
 * taken.
 */
#include "player/pendingvolume.h"

#include "player/mediaplayer.h"

bool PendingVolume::Give(IMediaPlayer* player, int volume) {
    volume_ = volume;
    pending_ = player && player->SetVolume(volume) != 0;
    return pending_;
}

bool PendingVolume::Keep(IMediaPlayer* player) {
    if (pending_ && player && player->GetState() == 3) pending_ = player->SetVolume(volume_) != 0;
    return pending_;
}
