// A small HTTP/1.0 server on 127.0.0.1 for the transfer tests: fixed routes with a chosen status,
// body and Content-Length or none; it records the requests it was sent.
#pragma once
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Threads of this process, as the system counts them: a worker left running shows here.
inline int ThreadCount() {
    int n = 0;
    // Each entry in /proc/self/task not starting with '.' is one thread, so "." and ".." are
    // skipped; if the folder cannot be opened the count is 0.
    if (DIR* d = opendir("/proc/self/task")) {
        while (dirent* e = readdir(d)) n += e->d_name[0] != '.' ? 1 : 0;
        closedir(d);
    }
    return n;
}

// With the defaults a route answers 200 with a Content-Length and no redirect, range, cut or
// pause; npos in cutAfter or pauseAfter means never, since no body size reaches it.
struct TestRoute {
    int status = 200;
    std::string body;
    bool sendLength = true;
    std::string location;  // for redirects
    bool ranges = false;   // answers "Range: bytes=N-" with 206 and the rest of the body
    size_t cutAfter = std::string::npos;  // the connection closes after this many body bytes
    size_t pauseAfter = std::string::npos;  // a pause of pauseMs after this many body bytes
    int pauseMs = 0;
    std::string contentType = "application/octet-stream";
};

// One thread accepts and serves connections strictly one after another, so a slow or paused route
// holds up every later request; routes and the request log are shared with the test's thread under
// lock_.
class TestHttpServer {
public:
    TestHttpServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, read back below with getsockname.
        a.sin_port = 0;
        bind(fd_, (sockaddr*)&a, sizeof a);
        listen(fd_, 16);
        socklen_t len = sizeof a;
        getsockname(fd_, (sockaddr*)&a, &len);
        port_ = ntohs(a.sin_port);
        // The thread starts only after port_ is set, so Url works as soon as the constructor
        // returns.
        thread_ = std::thread([this] { Run(); });
    }
    ~TestHttpServer() {
        // Run sees stop_ within its 50 ms poll, but join still waits for a Serve in progress to
        // end.
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    // A later call for the same path replaces the route, and the next request uses it.
    void Route(const std::string& path, const TestRoute& route) {
        std::lock_guard<std::mutex> l(lock_);
        routes_[path] = route;
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return Base() + path; }
    // Returns a copy, so the caller can read it while the server thread keeps appending.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> l(lock_);
        return requests_;
    }
    // A port on which nothing listens: connections are refused. The socket stays bound, unlistened,
    // for the life of the test, so that no server of a test running beside it gets the port.
    static int RefusedPort() {
        // Bound but never listened on and never closed, so connects are refused and the port stays
        // taken.
        static const int port = [] {
            int s = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bind(s, (sockaddr*)&a, sizeof a);
            socklen_t len = sizeof a;
            getsockname(s, (sockaddr*)&a, &len);
            return (int)ntohs(a.sin_port);
        }();
        return port;
    }

private:
    void Run() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            Serve(c);
            close(c);
        }
    }
    void Serve(int c) {
        std::string request;
        char buf[4096];
        // Reads up to the blank line ending the headers; after 2 s of silence or a closed
        // connection the request is dropped unrecorded.
        while (request.find("\r\n\r\n") == std::string::npos) {
            pollfd p{c, POLLIN, 0};
            if (poll(&p, 1, 2000) <= 0) return;
            ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0) return;
            request.append(buf, (size_t)n);
        }
        // For "GET /file HTTP/1.1" this takes the text from byte 4 to the next space: "/file".
        std::string path = request.substr(4, request.find(' ', 4) - 4);
        TestRoute route;
        bool found;
        {
            std::lock_guard<std::mutex> l(lock_);
            requests_.push_back(request);
            found = routes_.count(path) > 0;
            // The route is copied under the lock, so a Route call during the answer does not
            // change it.
            if (found) route = routes_[path];
        }
        // The 22-byte body is the length the tests expect for a 404.
        if (!found) {
            route.status = 404;
            route.body = "<html>Not Found</html>";
        }
        std::string body = route.body;
        size_t from = 0;
        const std::string rangeHeader = "\r\nRange: bytes=";
        size_t rangeAt = request.find(rangeHeader);
        // Only a 200 honours a range, and a start past the end keeps the full 200 answer; body
        // 40000 with "Range: bytes=100-" gives 206, 39900 bytes and "Content-Range: bytes
        // 100-39999/40000".
        if (route.ranges && rangeAt != std::string::npos && route.status == 200) {
            from = std::stoul(request.substr(rangeAt + rangeHeader.size()));
            if (from < body.size()) {
                route.status = 206;
                route.location.clear();
                body = body.substr(from);
            }
        }
        std::string head = "HTTP/1.0 " + std::to_string(route.status) + " X\r\nContent-Type: " + route.contentType + "\r\n";
        if (route.status == 206)
            head += "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(route.body.size() - 1) + "/" +
                    std::to_string(route.body.size()) + "\r\n";
        if (route.sendLength) head += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
        head += "\r\n";
        WriteAll(c, head);
        // A HEAD answer is the headers alone, still with the full body's Content-Length.
        if (request.compare(0, 4, "HEAD") == 0) return;
        // Cut after the headers went out, so the client was promised more bytes than it gets
        // before the close.
        if (route.cutAfter < body.size()) body.resize(route.cutAfter);
        if (route.pauseAfter < body.size()) {
            WriteAll(c, body.substr(0, route.pauseAfter));
            // Waits in 20 ms steps and leaves early once stop_ is set, so the destructor is not
            // held for all of pauseMs.
            for (int waited = 0; waited < route.pauseMs && !stop_; waited += 20) usleep(20000);
            body = body.substr(route.pauseAfter);
        }
        WriteAll(c, body);
    }
    static void WriteAll(int c, const std::string& s) {
        size_t done = 0;
        while (done < s.size()) {
            // MSG_NOSIGNAL keeps a client that has gone from raising SIGPIPE; any send error just
            // ends the write.
            ssize_t n = send(c, s.data() + done, s.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;
            done += (size_t)n;
        }
    }
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex lock_;
    std::map<std::string, TestRoute> routes_;
    std::vector<std::string> requests_;
};
