// A byte string in the program's code page (GB18030/GBK). Searches and case changes are
// double-byte aware: they never start or act on the trail byte of a multi-byte character.
#pragma once
#include <cstdarg>
#include <string>
#include <vector>

// Wraps a std::string, and all offsets and lengths are byte counts. GetAt, SetAt and operator[]
// use at(), which throws std::out_of_range for a bad index, while Mid, Left, Right, Insert and
// Delete clamp instead.
class CString {
public:
    CString() = default;
    // Null becomes the empty string, as in the assignment and append operators.
    CString(const char* s) : s_(s ? s : "") {}
    // Takes len bytes, embedded NULs included; a negative len or a null pointer gives an empty
    // string.
    CString(const char* s, int len) : s_(s ? std::string(s, (size_t)(len < 0 ? 0 : len)) : std::string()) {}
    CString(const std::string& s) : s_(s) {}
    CString(std::string&& s) : s_(std::move(s)) {}
    // repeat copies of ch; a negative count gives an empty string.
    CString(char ch, int repeat = 1) : s_((size_t)(repeat < 0 ? 0 : repeat), ch) {}

    // Bytes, not characters.
    int GetLength() const { return (int)s_.size(); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    char GetAt(int i) const { return s_.at((size_t)i); }
    void SetAt(int i, char c) { s_.at((size_t)i) = c; }
    char operator[](int i) const { return GetAt(i); }
    // The pointer stays valid only until the string is next changed.
    operator const char*() const { return s_.c_str(); }
    const char* GetString() const { return s_.c_str(); }
    const std::string& str() const { return s_; }
    // Direct access to the bytes, which file reading uses to build a line in place.
    std::string& str() { return s_; }

    // Byte length of the character starting at byte i (1, 2 or 4).
    int CharLengthAt(int i) const;
    // Static: needs only the bytes and how many remain, so it applies to any buffer; avail 0 gives
    // 0.
    static int CharLength(const unsigned char* p, size_t avail);

    // Byte offset of the first match at a character start, or -1.
    int Find(const char* sub, int start = 0) const;
    int Find(char ch, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* chars) const;
    // Returns the number of replacements; an empty or null old text replaces nothing.
    int Replace(const char* oldText, const char* newText);
    int Replace(char oldCh, char newCh);
    // Returns the number of single-byte characters removed.
    int Remove(char ch);
    // Both return the new byte length.
    int Insert(int index, const char* text);
    int Insert(int index, char ch);
    int Delete(int index, int count = 1);

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(const char* chars) const;
    CString SpanExcluding(const char* chars) const;
    // pos is advanced past each token's delimiter and set to -1 after the last token.
    CString Tokenize(const char* delims, int& pos) const;

    CString& MakeLower();
    CString& MakeUpper();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* chars);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* chars);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* chars);

    // Argument indices count the implicit this as 1, so the format is argument 2 and the variadic
    // arguments start at 3.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);
    // Appends exactly len bytes, NULs included.
    void Append(const char* s, int len) { s_.append(s, (size_t)len); }

    // Returns -1, 0 or 1 by byte order; null compares as empty.
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    CString& operator=(const char* s) { s_ = s ? s : ""; return *this; }
    CString& operator=(char c) { s_.assign(1, c); return *this; }
    CString& operator+=(const CString& o) { s_ += o.s_; return *this; }
    // A null pointer appends nothing.
    CString& operator+=(const char* s) { if (s) s_ += s; return *this; }
    CString& operator+=(char c) { s_ += c; return *this; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
    friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
    friend CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.s_); }
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return a.s_ != b.s_; }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    // Byte-wise order, which CFileFind's sort of file names uses.
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

private:
    // Is byte i the start of a character? Walks from the beginning, so O(i).
    std::vector<int> Boundaries() const;
    std::string s_;
};

// A growable array of strings with the operations the program uses.
class CStringArray {
public:
    // GetSize and GetCount return the same value.
    int GetSize() const { return (int)v_.size(); }
    int GetCount() const { return (int)v_.size(); }
    // -1 for an empty array.
    int GetUpperBound() const { return (int)v_.size() - 1; }
    bool IsEmpty() const { return v_.empty(); }
    // Returns the new element's index.
    int Add(const CString& s) { v_.push_back(s); return (int)v_.size() - 1; }
    void RemoveAll() { v_.clear(); }
    void RemoveAt(int i, int count = 1);
    void InsertAt(int i, const CString& s, int count = 1);
    // at() throws std::out_of_range for an index outside the array; SetAtGrow grows the array
    // instead.
    void SetAt(int i, const CString& s) { v_.at((size_t)i) = s; }
    void SetAtGrow(int i, const CString& s);
    // A negative size empties the array; growth adds empty strings.
    void SetSize(int n) { v_.resize(n < 0 ? 0 : (size_t)n); }
    const CString& GetAt(int i) const { return v_.at((size_t)i); }
    CString& ElementAt(int i) { return v_.at((size_t)i); }
    const CString& operator[](int i) const { return v_.at((size_t)i); }
    CString& operator[](int i) { return v_.at((size_t)i); }
    void Append(const CStringArray& o) { v_.insert(v_.end(), o.v_.begin(), o.v_.end()); }
    void Copy(const CStringArray& o) { v_ = o.v_; }
    std::vector<CString>::const_iterator begin() const { return v_.begin(); }
    std::vector<CString>::const_iterator end() const { return v_.end(); }
    // Exposes the vector itself, so edits through it skip the index handling above.
    std::vector<CString>& vec() { return v_; }
    const std::vector<CString>& vec() const { return v_; }

private:
    std::vector<CString> v_;
};

// The text with & < > " written as markup entities, for pages and XML built from outside text.
CString EscapeMarkup(const CString& text);
