// A volume given to a player that may not take it yet. libvlc drops a volume given while the
// player has no sound output (from a stop or a new media until its sound starts), and the output
// it then makes starts at the volume that any player of the program took last: the film would play
// at the recording's volume, a recording at the film's. The volume is given again while the player
// plays until it takes it.
#pragma once

class IMediaPlayer;

class PendingVolume {
public:
    // Gives the player the volume; true while it has yet to take it.
    bool Give(IMediaPlayer* player, int volume);
    // Gives the volume again once the player plays; true while it has yet to take it.
    bool Keep(IMediaPlayer* player);
    // The player is let go of: what it had yet to take no longer matters.
    void Forget() { pending_ = false; }
    bool IsPending() const { return pending_; }

private:
    int volume_ = 100;
    bool pending_ = false;
};
