#include "service/console_echo.hpp"

#include "service/platform.hpp"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace gallery {

namespace net = boost::asio;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Lines waiting for an output that blocks; past this they are dropped.
constexpr std::size_t pending_limit = 4 * 1024 * 1024;
// How long an echo waits for its line to be written: longer than a file, a pipe or a console
// ever takes, far shorter than a selection in a console lasts.
constexpr auto wait_limit = 100ms;

struct Line {
    std::string text;
    // Cancelled on the event loop once the line is written, when an echo waits for it.
    std::shared_ptr<net::steady_timer> written;
    net::any_io_executor loop;
};

struct Writer {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Line> lines;
    std::size_t bytes = 0;
    bool writing = false;
    Clock::time_point write_started;
};

[[noreturn]] void write_lines(Writer& writer) {
    std::unique_lock lock(writer.mutex);
    for (;;) {
        writer.ready.wait(lock, [&] { return !writer.lines.empty(); });
        Line line = std::move(writer.lines.front());
        writer.lines.pop_front();
        writer.writing = true;
        writer.write_started = Clock::now();
        lock.unlock();
        write_line(line.text);
        // The timer is the event loop's: it is cancelled there, and this thread keeps no share
        // of it that could outlive the loop's.
        if (line.written)
            net::post(line.loop, [written = std::move(line.written)] { written->cancel(); });
        lock.lock();
        writer.writing = false;
        writer.bytes -= line.text.size();
    }
}

// Started with the first echo and never ended: it lives as long as the process, and so does
// what it uses, never destroyed, so that no exit pulls it away from under the thread.
Writer& the_writer() {
    static Writer& writer = []() -> Writer& {
        auto& made = *new Writer;
        std::thread(write_lines, std::ref(made)).detach();
        return made;
    }();
    return writer;
}

void append_escape(std::string& out, std::string_view prefix, unsigned char code) {
    constexpr std::string_view digits = "0123456789abcdef";
    out += prefix;
    out += digits[code >> 4];
    out += digits[code & 0xf];
}

// U+0080 to U+009F in UTF-8: 0xC2 and a second byte of 0x80 to 0x9F.
bool is_c1_control(unsigned char lead, unsigned char second) {
    return lead == 0xc2 && second >= 0x80 && second <= 0x9f;
}

} // namespace

std::string with_visible_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n')
            out += "\\n";
        else if (byte == '\r')
            out += "\\r";
        else if (byte == '\t')
            out += "\\t";
        else if (byte < 0x20 || byte == 0x7f)
            append_escape(out, "\\x", byte);
        else if (i + 1 < text.size() &&
                 is_c1_control(byte, static_cast<unsigned char>(text[i + 1])))
            append_escape(out, "\\u00", static_cast<unsigned char>(text[++i]));
        else
            out += text[i];
    }
    return out;
}

net::awaitable<void> echo(std::string_view message) {
    static const bool terminal = output_is_terminal();
    // Awaited on a line of its own: GCC mishandles co_await within a braced initializer.
    const net::any_io_executor loop = co_await net::this_coro::executor;
    Line line{terminal ? with_visible_controls(message) : std::string(message), nullptr, loop};
    auto& writer = the_writer();
    std::shared_ptr<net::steady_timer> written;
    {
        const std::lock_guard lock(writer.mutex);
        if (writer.bytes + line.text.size() > pending_limit)
            co_return;
        const bool blocked = writer.writing && Clock::now() - writer.write_started >= wait_limit;
        if (!blocked) {
            written = std::make_shared<net::steady_timer>(line.loop, wait_limit);
            line.written = written;
        }
        writer.bytes += line.text.size();
        writer.lines.push_back(std::move(line));
    }
    writer.ready.notify_one();
    if (written)
        co_await written->async_wait(net::as_tuple(net::use_awaitable));
}

} // namespace gallery
