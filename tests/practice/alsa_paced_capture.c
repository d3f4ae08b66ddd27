/* An ALSA capture device for tests on machines without a sound card: it delivers the samples of a
 * raw file (signed 16-bit little-endian, two channels, 44100 Hz, read from the start again at its
 * end) at the pace of a real device, which ALSA's own "null" and "file" devices do not keep. With
 * "failafter" set it fails that many milliseconds after each start, as an unplugged device does.
 *
 *   pcm_type.paced { lib "/path/libasound_module_pcm_paced.so" }
 *   pcm.!default { type paced  infile "/path/speech.raw"  failafter -1 }
 */
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

enum { kChannels = 2, kRate = 44100 };

typedef struct {
    snd_pcm_ioplug_t io;
    int timer;
    FILE *in;
    long failAfterMs;
    struct timespec start;
    int running;
    long long reported; /* the position last reported, in frames since the start */
    long long lost;     /* frames that passed while the reader was a whole buffer behind */
} paced_t;

static long long ElapsedFrames(const paced_t *p) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    long long ns = (now.tv_sec - p->start.tv_sec) * 1000000000LL + (now.tv_nsec - p->start.tv_nsec);
    return ns * kRate / 1000000000LL;
}

static int Failed(const paced_t *p) {
    return p->running && p->failAfterMs >= 0 && ElapsedFrames(p) * 1000 / kRate >= p->failAfterMs;
}

static int paced_start(snd_pcm_ioplug_t *io) {
    paced_t *p = io->private_data;
    clock_gettime(CLOCK_MONOTONIC, &p->start);
    p->running = 1;
    p->reported = 0;
    p->lost = 0;
    long periodNs = (long)((long long)io->period_size * 1000000000LL / kRate);
    struct itimerspec t = {{periodNs / 1000000000L, periodNs % 1000000000L},
                           {periodNs / 1000000000L, periodNs % 1000000000L}};
    timerfd_settime(p->timer, 0, &t, NULL);
    return 0;
}

static int paced_stop(snd_pcm_ioplug_t *io) {
    paced_t *p = io->private_data;
    struct itimerspec off;
    memset(&off, 0, sizeof off);
    timerfd_settime(p->timer, 0, &off, NULL);
    p->running = 0;
    return 0;
}

static snd_pcm_sframes_t paced_pointer(snd_pcm_ioplug_t *io) {
    paced_t *p = io->private_data;
    if (!p->running) return 0;
    long long frames = ElapsedFrames(p) - p->lost;
    /* a reader that fell a whole buffer behind loses what did not fit, as with a real device, and
     * the device goes on at its pace from there */
    if (frames - p->reported >= (long long)io->buffer_size) {
        p->lost += frames - (p->reported + io->buffer_size - 1);
        frames = p->reported + io->buffer_size - 1;
    }
    p->reported = frames;
    return (snd_pcm_sframes_t)(frames % io->buffer_size);
}

static snd_pcm_sframes_t paced_transfer(snd_pcm_ioplug_t *io, const snd_pcm_channel_area_t *areas,
                                        snd_pcm_uframes_t offset, snd_pcm_uframes_t size) {
    paced_t *p = io->private_data;
    if (Failed(p)) return -ENODEV;
    char *base = (char *)areas[0].addr + (areas[0].first + areas[0].step * offset) / 8;
    size_t want = size * kChannels * 2, got = 0;
    while (got < want) {
        size_t n = fread(base + got, 1, want - got, p->in);
        if (n == 0) {
            if (ftell(p->in) == 0) break; /* an empty file: silence */
            rewind(p->in);
            continue;
        }
        got += n;
    }
    if (got < want) memset(base + got, 0, want - got);
    return (snd_pcm_sframes_t)size;
}

static int paced_poll_revents(snd_pcm_ioplug_t *io, struct pollfd *pfd, unsigned int nfds, unsigned short *revents) {
    paced_t *p = io->private_data;
    (void)nfds;
    uint64_t ticks;
    if (pfd[0].revents & POLLIN) (void)!read(p->timer, &ticks, sizeof ticks);
    *revents = Failed(p) ? (POLLIN | POLLERR) : (pfd[0].revents & POLLIN);
    return 0;
}

static int paced_close(snd_pcm_ioplug_t *io) {
    paced_t *p = io->private_data;
    if (p->in) fclose(p->in);
    close(p->timer);
    free(p);
    return 0;
}

static const snd_pcm_ioplug_callback_t callbacks = {
    .start = paced_start,
    .stop = paced_stop,
    .pointer = paced_pointer,
    .transfer = paced_transfer,
    .close = paced_close,
    .poll_revents = paced_poll_revents,
};

SND_PCM_PLUGIN_DEFINE_FUNC(paced) {
    const char *infile = NULL;
    long failAfter = -1;
    snd_config_iterator_t i, next;
    (void)root;
    snd_config_for_each(i, next, conf) {
        snd_config_t *n = snd_config_iterator_entry(i);
        const char *id;
        if (snd_config_get_id(n, &id) < 0) continue;
        if (!strcmp(id, "comment") || !strcmp(id, "type") || !strcmp(id, "hint")) continue;
        if (!strcmp(id, "infile")) {
            snd_config_get_string(n, &infile);
            continue;
        }
        if (!strcmp(id, "failafter")) {
            snd_config_get_integer(n, &failAfter);
            continue;
        }
        return -EINVAL;
    }
    if (stream != SND_PCM_STREAM_CAPTURE || !infile) return -EINVAL;
    paced_t *p = calloc(1, sizeof *p);
    if (!p) return -ENOMEM;
    p->in = fopen(infile, "rb");
    p->timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (!p->in || p->timer < 0) {
        if (p->in) fclose(p->in);
        if (p->timer >= 0) close(p->timer);
        free(p);
        return -ENOENT;
    }
    p->failAfterMs = failAfter;
    p->io.version = SND_PCM_IOPLUG_VERSION;
    p->io.name = "paced test capture";
    p->io.callback = &callbacks;
    p->io.private_data = p;
    p->io.poll_fd = p->timer;
    p->io.poll_events = POLLIN;
    p->io.mmap_rw = 0;
    int err = snd_pcm_ioplug_create(&p->io, name, stream, mode);
    if (err < 0) {
        fclose(p->in);
        close(p->timer);
        free(p);
        return err;
    }
    static const unsigned int access[] = {SND_PCM_ACCESS_RW_INTERLEAVED, SND_PCM_ACCESS_MMAP_INTERLEAVED};
    static const unsigned int format[] = {SND_PCM_FORMAT_S16_LE};
    snd_pcm_ioplug_set_param_list(&p->io, SND_PCM_IOPLUG_HW_ACCESS, 2, access);
    snd_pcm_ioplug_set_param_list(&p->io, SND_PCM_IOPLUG_HW_FORMAT, 1, format);
    snd_pcm_ioplug_set_param_minmax(&p->io, SND_PCM_IOPLUG_HW_CHANNELS, kChannels, kChannels);
    snd_pcm_ioplug_set_param_minmax(&p->io, SND_PCM_IOPLUG_HW_RATE, kRate, kRate);
    snd_pcm_ioplug_set_param_minmax(&p->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 1024, 65536);
    snd_pcm_ioplug_set_param_minmax(&p->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 64);
    *pcmp = p->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(paced);
