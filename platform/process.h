// Programs this program starts: an argument vector handed straight to the program (never a shell),
// their output captured through a pipe, and waiting for or ending only the processes started here.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/cstring.h"

// The program form (GB18030) of each argument; argv[0] is a path or a bare name looked up on PATH.
// Returns the process id, or -1 when the program could not be started. With captureFd the child's
// standard output and standard error go to a pipe whose read end is returned there; otherwise
// both go to /dev/null. Standard input is always /dev/null.
pid_t SpawnProcess(const CStringArray& argv, int* captureFd);
// The same with variables ("NAME=value") added to the program's own environment for the child.
pid_t SpawnProcess(const CStringArray& argv, int* captureFd, const CStringArray& extraEnvironment);
// A child is killed when the thread that started it ends, and so with the program however it
// ends (a converter never runs on after a crash or a kill): start one that should outlive its
// thread from the UI thread. A separate program handed a job of its own is Independent.
enum class ChildLifetime { EndsWithStarter, Independent };
pid_t SpawnProcess(const CStringArray& argv, int* captureFd, const CStringArray& extraEnvironment,
                   ChildLifetime lifetime);

// Reads the pipe until the child side closes, handing over every block read; closes the pipe.
void ReadPipeToEnd(int fd, const std::function<void(const char* data, size_t size)>& onData);
// The same with a time limit in milliseconds (negative: none): false when it ran out first. The
// pipe is closed either way.
bool ReadPipeToEndWithin(int fd, int timeLimitMs, const std::function<void(const char* data, size_t size)>& onData);

// Waits for a process started here to end and returns its exit status (-1 when killed or unknown).
int WaitForProcess(pid_t pid);
// Reaps the process on a background thread, for programs nobody waits for.
void ReapInBackground(pid_t pid);

// State of a process started here: 1 still running, 0 ended and reaped with `exitStatus` set
// (-1 when it was killed), -1 unknown.
int GetStartedProcessState(pid_t pid, int& exitStatus);

// Ends one process started here; false when it had already ended.
bool KillStartedProcess(pid_t pid);
// Ends every running process started here whose program name (argv[0] without folder) equals
// name exactly; returns how many were signalled.
int KillStartedProcessesByName(const CString& name);
bool IsStartedProcessRunning(const CString& name);
