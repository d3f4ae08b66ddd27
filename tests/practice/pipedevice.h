// ALSA's default capture device as a "file" PCM whose input is a named pipe, for tests of a device
// through the real path (PortAudio over ALSA): a feeder fills the pipe at a real device's pace.
// Stopping the feeder's writing stalls the device; with no feeder at all the pipe has no writer,
// and opening the device blocks until one comes.
#pragma once
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "core/subtitle_testutil.h"
#include "platform/file.h"
#include "platform/wavein.h"

// Writes 44.1 kHz mono 16-bit samples into the pipe at real-time speed; reopens it for every
// reader (ALSA opens the device more than once). Stall() stops the writing without closing.
class PipeFeeder {
public:
    explicit PipeFeeder(std::string pipe) : pipe_(std::move(pipe)), thread_([this] { Run(); }) {}
    ~PipeFeeder() {
        quit_ = true;
        thread_.join();
    }
    void Stall(bool on) { stalled_ = on; }

private:
    void Run() {
        char block[441 * 2];  // 10 ms of a mono device
        for (size_t i = 0; i < sizeof block; ++i) block[i] = (char)(i % 97 + 1);
        while (!quit_) {
            int fd = open(pipe_.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            auto next = std::chrono::steady_clock::now();
            while (!quit_) {
                next += std::chrono::milliseconds(10);
                std::this_thread::sleep_until(next);
                if (stalled_) continue;
                if (write(fd, block, sizeof block) < 0 && errno == EPIPE) break;  // EAGAIN: full, dropped
            }
            close(fd);
        }
    }
    std::string pipe_;
    std::atomic<bool> quit_{false}, stalled_{false};
    std::thread thread_;
};

// Makes home/capture.pipe and a home/.asoundrc whose default device captures from it (playing into
// ALSA's null device); returns the pipe's path, empty when it could not be made. ALSA reads the
// configuration of $HOME when it is first used.
inline std::string MakePipeDevice(const std::string& home) {
    signal(SIGPIPE, SIG_IGN);
    CreateDirectoryTree(home.c_str());
    const std::string pipe = home + "/capture.pipe";
    if (mkfifo(pipe.c_str(), 0600) != 0) return std::string();
    std::ofstream rc(home + "/.asoundrc");
    rc << "pcm.!default { type file slave.pcm \"null\" file \"/dev/null\" infile \"" << pipe
       << "\" format \"raw\" }\n";
    return rc ? pipe : std::string();
}

// The pipe device of a test program, made before ALSA first reads its configuration; fed from the
// start or left without a writer. waitLimitMs: how long a caller waits for the device to open.
class PipeDeviceEnvironment : public ::testing::Environment {
public:
    PipeDeviceEnvironment(bool fed, int waitLimitMs) : fed_(fed), waitLimitMs_(waitLimitMs) {}
    void SetUp() override {
        std::string h = dir.Path("home").GetString();
        pipe = MakePipeDevice(h);
        ASSERT_FALSE(pipe.empty());
        setenv("HOME", h.c_str(), 1);
        unsetenv("PULSE_SERVER");
        SetWaveInWaitLimit(waitLimitMs_);
        if (fed_) feeder = std::make_unique<PipeFeeder>(pipe);
    }
    void TearDown() override { feeder.reset(); }
    subtitletest::TempDir dir;
    std::string pipe;
    std::unique_ptr<PipeFeeder> feeder;

private:
    bool fed_;
    int waitLimitMs_;
};

// Polls done() until it holds or the limit passes.
template <class Pred>
bool WaitFor(Pred done, int limitMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
