// A stranger on the command channel, for test_vob_command_channel: it is started under another
// user id, so it must not depend on anything that user cannot read (no Qt, no shared
// libraries of the build).
//
//   channel_probe <socket path> <frame as hex>
//
// Connects, sends the frame and prints what came back, one word on stdout:
//   answer:<kind>  the first answer frame's kind byte, in decimal
//   garbage        ten bytes came back that do not start a frame
//   closed         the server ended the connection without an answer
//   timeout        nothing within 10 s
//   noconnect      the socket could not be reached
//
//   channel_probe --listen <socket path>
//
// Plays a running instance of that user instead: listens at the path (open to all), prints
// "listening", and holds the first connection until its peer leaves (at most 10 s each).
// Exit code 0 unless the arguments were wrong.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool FromHex(const char* text, std::string& bytes)
{
    const std::size_t length = std::strlen(text);
    if (length % 2 != 0)
        return false;
    for (std::size_t i = 0; i < length; i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return true;
}

int Report(const char* word)
{
    std::printf("%s\n", word);
    return 0;
}

bool ToAddress(const char* path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, path);
    return true;
}

bool WaitForInput(int fd)
{
    pollfd entry = {fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, 10000);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

int Listen(const char* path)
{
    sockaddr_un address;
    if (!ToAddress(path, address))
        return Report("nolisten");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path, 0666) != 0 || ::listen(fd, 1) != 0)
        return Report("nolisten");
    std::printf("listening\n");
    std::fflush(stdout);
    if (!WaitForInput(fd))
        return Report("timeout");
    const int peer = ::accept(fd, nullptr, nullptr);
    char chunk[256];
    while (peer >= 0 && WaitForInput(peer) && ::recv(peer, chunk, sizeof chunk, 0) > 0) {
    }
    return Report("left");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--listen") == 0)
        return Listen(argv[2]);
    std::string frame;
    if (argc != 3 || !FromHex(argv[2], frame)) {
        std::fprintf(stderr, "usage: %s <socket path> <frame as hex> | --listen <socket path>\n",
                     argv[0]);
        return 2;
    }
    sockaddr_un address;
    if (!ToAddress(argv[1], address))
        return Report("noconnect");

    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Report("noconnect");

    std::size_t sent = 0;
    while (sent < frame.size()) {
        const ssize_t count = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        // A server that has already closed its end shows here as EPIPE or ECONNRESET.
        if (count <= 0)
            return Report("closed");
        sent += static_cast<std::size_t>(count);
    }

    std::string answer;
    while (answer.size() < 10) {
        pollfd entry = {fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, 10000);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return Report("timeout");
        char chunk[256];
        const ssize_t count = ::recv(fd, chunk, sizeof chunk, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return Report("closed");
        answer.append(chunk, static_cast<std::size_t>(count));
    }
    if (answer.compare(0, 5, "QLNC\x01") != 0)
        return Report("garbage");
    std::printf("answer:%u\n", static_cast<unsigned>(static_cast<unsigned char>(answer[5])));
    ::close(fd);
    return 0;
}
