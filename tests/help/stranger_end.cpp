// The other end of a viewer's socket as another user would hold it, run by
// the tests as that user.
//   stranger_end listen PATH  listens at PATH and, for each connection, prints
//                             what it was sent on one line, then answers as
//                             a viewer does ("shown") and closes it.
//   stranger_end ask PATH     sends a request with a token and prints the
//                             answer, or nothing when none comes.
// It prints "listening" once bound, so the test waits for that, not for time.
// Plain POSIX: it needs nothing that the other user might not be able to read.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Long enough for a viewer's request, short enough that the test's own
// bounded waits are the ones that decide.
constexpr int Read_Timeout_Ms = 3000;

bool Address_Of(const char* path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) return false;
    std::strcpy(address.sun_path, path);
    return true;
}

// What arrives until the peer stops sending or closes, or the time is up.
std::string Read_What_Comes(int fd)
{
    std::string got;
    pollfd wait{fd, POLLIN, 0};
    while (::poll(&wait, 1, Read_Timeout_Ms) == 1) {
        char buffer[512];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, static_cast<std::size_t>(n));
        // A request is two lines.
        if (std::count(got.begin(), got.end(), '\n') >= 2) break;
    }
    return got;
}

// One line per connection, with its newlines shown as "|".
void Print_Line(std::string text)
{
    for (char& c : text) {
        if (c == '\n') c = '|';
    }
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

int Listen(const char* path)
{
    sockaddr_un address;
    if (!Address_Of(path, address)) return 2;
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (server < 0 || ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server, 16) != 0) {
        std::perror(path);
        return 2;
    }
    Print_Line("listening");
    for (;;) {
        const int connection = ::accept(server, nullptr, nullptr);
        if (connection < 0) continue;
        Print_Line(Read_What_Comes(connection));
        static const char answer[] = "shown\n";
        if (::write(connection, answer, sizeof answer - 1) < 0) std::perror("write");
        ::close(connection);
    }
}

int Ask(const char* path)
{
    sockaddr_un address;
    if (!Address_Of(path, address)) return 2;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        std::perror(path);
        return 2;
    }
    static const char request[] = "1\nt0k3n\n";
    if (::write(fd, request, sizeof request - 1) < 0) std::perror("write");
    Print_Line(Read_What_Comes(fd));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "listen") == 0) return Listen(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "ask") == 0) return Ask(argv[2]);
    std::fprintf(stderr, "usage: stranger_end listen|ask PATH\n");
    return 2;
}
