// The lock of keywordList and vocabularyWords: every load, emptying and copy of them takes it.
#pragma once
#include <mutex>

std::mutex& WordListLock();
