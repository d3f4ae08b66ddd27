// Building the argument vector of a tool from its command template, and starting tools that
// nobody waits for. A template is split into arguments first (blanks separate, double quotes
// group), then the placeholders are replaced inside each argument, so a path with blanks or
// quotes stays one argument and never reaches a shell.
#pragma once
#include <sys/types.h>

#include <utility>
#include <vector>

#include "platform/cstring.h"

typedef std::vector<std::pair<CString, CString>> ToolPlaceholders;

CStringArray SplitCommandTemplate(const CString& commandTemplate);
CStringArray BuildToolArguments(const CString& commandTemplate, const ToolPlaceholders& placeholders);
// The template with its placeholders put in, as a readable command line (never executed).
CString FillCommandTemplate(const CString& commandTemplate, const ToolPlaceholders& placeholders);
// A tool's path as configured when that file exists, else its bare name (".exe" dropped) for PATH.
CString ResolveToolProgram(const CString& configuredPath);
// Starts the tool with its output discarded and reaps it when it ends; -1 when it cannot start.
pid_t StartToolDetached(const CStringArray& argv);
// The same for a separate program that is handed a job of its own: it runs on after this one ends.
pid_t StartSeparateProgram(const CStringArray& argv);
