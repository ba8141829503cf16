/*
 * Exercises the simulated shared line through Host. It checks which unit answers which address,
 * what several units sending at once turn into, changing an address, the loader entered with
 * command 71 and left with "E", and injected faults. ask returns an answer frame, and exchange is
 * used as a yes or no on whether anything answered within the milliseconds given. send and sendRaw
 * only transmit, and listen and lines collect for a time what arrives, as raw bytes or as received
 * lines.
 */
#include "host.h"

#include <gtest/gtest.h>

using namespace tvrsim;
using namespace tvrsim::test;

TEST(Line, RequestsReachOnlyTheUnitWithTheirAddress) {
    Host host({101, 121, 130});
    for (int a : {101, 121, 130}) {
        const Frame answer = host.ask(request(a, 81));
        EXPECT_EQ(answer.address, a);
        EXPECT_EQ(answer.command, 81);
    }
    // Neither 122 nor 99 belongs to a unit, so both requests stay unanswered for the full 2000 ms.
    EXPECT_FALSE(host.exchange(request(122, 81), 2000));
    EXPECT_FALSE(host.exchange(request(99, 50), 2000));
}

TEST(Line, ALoneUnitAnswersAddressZeroFromItsOwnAddress) {
    Host host({121});
    const Frame answer = host.ask(request(0, 50));
    EXPECT_EQ(answer.address, 121);
    EXPECT_EQ(answer.data, bytes({0xFF}));
}

TEST(Line, SeveralUnitsAnsweringAddressZeroCollide) {
    Host host({101, 121});
    host.send(request(0, 50));
    // Both units answer address 0 at once with equally long answers, and the line merges them into
    // one frame of that length.
    const QByteArray raw = host.listen(500);
    // One garbled line: the bytes both answers share pass, the others are framing errors.
    EXPECT_EQ(raw.size(), (Frame{101, 50, bytes({0xFF})}).wire().size());
    EXPECT_TRUE(raw.startsWith(':'));
    EXPECT_TRUE(raw.endsWith("\r\n"));
    EXPECT_TRUE(std::any_of(raw.begin(), raw.end(),
                            [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; }));
    FrameReader reader;
    std::optional<ReceivedLine> line;
    // Every byte is fed and only the last completed line is kept, which must carry a fault.
    for (char c : raw) line = reader.feed(c);
    ASSERT_TRUE(line);
    EXPECT_NE(line->fault, LineFault::None);
}

TEST(Line, CollisionKeepsWhatTheSendersAgreeOn) {
    // Bytes both senders agree on pass; differing bytes become their bitwise AND with the top bit
    // set; where only one sends, as with the CRLF only the second has, its byte passes unchanged.
    EXPECT_EQ(Line::collide({":65\r\n", ":79\r\n"}),
              QByteArray(":") + char(0x80 | ('6' & '7')) + char(0x80 | ('5' & '9')) + "\r\n");
    EXPECT_EQ(Line::collide({":AB", ":AB\r\n"}), QByteArray(":AB\r\n"));
}

TEST(Line, AnAddressChangeIsAnsweredFromTheNewAddress) {
    Host host({101, 130});
    // Command 82 with data 150 moves unit 101 to 150, and the empty answer already comes from 150;
    // the old address falls silent and unit 130 is untouched.
    const Frame answer = host.ask(request(101, 82, bytes({150})));
    EXPECT_EQ(answer.address, 150);
    EXPECT_EQ(answer.command, 82);
    EXPECT_TRUE(answer.data.isEmpty());
    EXPECT_FALSE(host.exchange(request(101, 50), 1500));
    EXPECT_EQ(host.ask(request(150, 50)).address, 150);
    EXPECT_EQ(host.ask(request(130, 50)).address, 130);
}

TEST(Line, TwoUnitsGivenOneAddressCollideOnIt) {
    Host host({101, 130});
    host.ask(request(130, 51, bytes({0x0F})));
    // Both units now hold 101, so a request to 101 draws two simultaneous answers that merge into
    // one faulty line.
    host.ask(request(130, 82, bytes({101})));
    host.send(request(101, 50));
    const std::vector<ReceivedLine> lines = host.lines(500);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].fault, LineFault::None);
}

TEST(Loader, OffersItselfUntilTheHostAcceptsAndLeavesOnE) {
    Host host({101, 121});
    EXPECT_EQ(host.ask(request(101, 71)).command, 71);
    EXPECT_TRUE(host.site.unit(101).inLoader());
    // "Y" about every 500 ms, and nothing else.
    EXPECT_EQ(host.listen(2100), QByteArray("YYYY"));
    // The loader does not take frames; the other unit still does.
    EXPECT_FALSE(host.exchange(request(101, 50), 400));
    EXPECT_EQ(host.ask(request(121, 50)).address, 121);
    // The single 0x40 byte moves the loader to Engaged, after which it stops offering "Y".
    host.sendRaw(QByteArray(1, 0x40));
    host.listen(10);
    EXPECT_EQ(host.site.unit(101).loaderState(), Loader::State::Engaged);
    EXPECT_TRUE(host.listen(3000).isEmpty());
    host.sendRaw("E");
    EXPECT_FALSE(host.site.unit(101).inLoader());
    EXPECT_EQ(host.ask(request(101, 50)).address, 101);
}

TEST(Loader, ELeavesBeforeTheHandShakeToo) {
    Host host({101});
    host.ask(request(101, 71));
    EXPECT_EQ(host.listen(600), QByteArray("Y"));
    host.sendRaw("E");
    // "E" after the first "Y" but before any acceptance also returns the unit to answering frames.
    EXPECT_TRUE(host.listen(2000).isEmpty());
    EXPECT_EQ(host.ask(request(101, 50)).address, 101);
}

// After the hand-shake the loader is the controller's boot loader: a programmer erases and
// writes the flash, and once "E" has sent the unit back to work it reports the new firmware.
TEST(Loader, AProgrammerWritesNewFirmwareThatTheUnitThenReports) {
    Host host({101});
    const QByteArray before = host.ask(request(101, 81)).data;
    host.ask(request(101, 71));
    host.listen(600);
    host.sendRaw(QByteArray(1, Loader::kAccept));
    host.sendRaw("S");
    EXPECT_EQ(host.listen(100), QByteArray("KESBOOT"));

    Firmware next;
    next.version = 61;
    next.identifier = "TVR-K08-V61-LPG-R02";
    ASSERT_NE(next.record(), before);
    // Padding with 0xFF to 1024 bytes splits the image into exactly four 256-byte blocks for the
    // 'B' commands.
    const QByteArray image = next.image().leftJustified(1024, '\xFF');
    host.sendRaw("e");
    host.sendRaw(bytes({'A', 0, 0}));
    for (int at = 0; at < image.size(); at += 256) host.sendRaw(bytes({'B', 1, 0, 'F'}) + image.mid(at, 256));
    // Six carriage returns come back for this sequence, two more than the four blocks sent.
    EXPECT_EQ(host.listen(2000), QByteArray(2 + image.size() / 256, '\r'));
    EXPECT_EQ(host.site.unit(101).flash().left(image.size()), image);
    // Writing the flash does not leave the loader; frames stay unanswered until "E".
    EXPECT_FALSE(host.exchange(request(101, 81), 400)) << "still in the loader";

    host.sendRaw("E");
    EXPECT_EQ(host.listen(100), QByteArray("\r"));
    EXPECT_FALSE(host.site.unit(101).inLoader());
    EXPECT_EQ(host.ask(request(101, 81)).data, next.record());
}

TEST(Loader, AResetLeavesItAndTheFirmwareStays) {
    Host host({101});
    const QByteArray before = host.ask(request(101, 81)).data;
    host.ask(request(101, 71));
    host.listen(600);
    host.sendRaw(QByteArray(1, Loader::kAccept));
    host.listen(10);
    // restart() is called on the unit directly and leaves the loader without any "E"; after
    // kRestartMs the old version is still reported since nothing was written.
    host.site.unit(101).restart();
    EXPECT_FALSE(host.site.unit(101).inLoader());
    host.listen(Unit::kRestartMs);
    EXPECT_EQ(host.ask(request(101, 81)).data, before);
}

TEST(Faults, DropNextAnswersLosesExactlyThatMany) {
    Host host({101});
    // Only the next two answers are dropped; the third request is answered and the loss counter
    // reads exactly two.
    host.site.dropNextAnswers(2);
    EXPECT_FALSE(host.exchange(request(101, 50), 500));
    EXPECT_FALSE(host.exchange(request(101, 50), 500));
    EXPECT_TRUE(host.exchange(request(101, 50), 500));
    EXPECT_EQ(host.site.line().faults().counts().lost, 2);
}

namespace {

// Tallies of one seeded run: lines received intact, lines received with a fault, and requests
// after which nothing arrived.
struct RunStats {
    int valid = 0;
    int invalid = 0;
    int silent = 0;
    QByteArray trace;  // what the host received, for comparing runs
};

RunStats seededRun(std::uint32_t seed, int requests) {
    Host host({101});
    host.site.line().reseed(seed);
    host.site.line().setFaults(FaultSettings{0.10, 0.05, 0.20, 0.10, 2, 20});
    RunStats s;
    for (int i = 0; i < requests; ++i) {
        // Command 87 reads a page; i % 233 keeps the page within 0 to 232, which the unit accepts.
        host.send(request(101, 87, bytes({i % 233})));
        const QByteArray raw = host.listen(600);
        s.trace += raw;
        FrameReader reader;
        int lines = 0;
        for (char c : raw) {
            if (c == '\0') continue;  // as the configurator's receiver does
            if (auto line = reader.feed(c)) {
                ++lines;
                // Lines are counted, not requests, so one request may add to both valid and
                // invalid when noise forms a faulty line of its own.
                line->fault == LineFault::None ? ++s.valid : ++s.invalid;
            }
        }
        if (lines == 0) ++s.silent;
    }
    const FaultCounts& c = host.site.line().faults().counts();
    EXPECT_EQ(c.answers, requests);
    EXPECT_EQ(s.silent, c.lost);
    // Noise comes before an answer whose ":" restarts the line, so it costs no answer.
    EXPECT_GE(s.invalid, c.corrupted);
    // Every answer neither lost nor corrupted must arrive as exactly one valid line.
    EXPECT_EQ(s.valid, requests - c.lost - c.corrupted);
    return s;
}

}  // namespace

TEST(Faults, ASeededRunIsReproducibleAndMatchesTheProbabilities) {
    constexpr int kRequests = 2000;
    const RunStats a = seededRun(42, kRequests);
    const RunStats b = seededRun(42, kRequests);
    // The same seed must give byte-for-byte the same reception and another seed a different one.
    EXPECT_EQ(a.trace, b.trace);
    EXPECT_NE(a.trace, seededRun(43, kRequests).trace);

    // Rates near the settings: 10 % lost, 5 % of the rest corrupted.
    EXPECT_NEAR(a.silent / double(kRequests), 0.10, 0.02);
    // The corruption rate is taken only over the requests after which some line arrived.
    EXPECT_NEAR(a.invalid / double(kRequests - a.silent), 0.05, 0.015);
}

TEST(Faults, NoiseZerosAndDelaysLeaveTheAnswerReadable) {
    Host host({101});
    // Noise and zeros hit every answer and the turnaround is 100 ms, so nothing arrives in the
    // first 100 ms.
    host.site.line().setFaults(FaultSettings{0, 0, 1.0, 1.0, 100, 0});
    host.send(request(101, 50));
    EXPECT_TRUE(host.lines(100).empty());  // the turnaround delay
    const QByteArray raw = host.listen(200);
    EXPECT_TRUE(raw.contains('\0'));
    const QByteArray wire = Frame({101, 50, bytes({0xFF})}).wire();
    EXPECT_GE(raw.size(), wire.size() + 2);  // noise first, a zero inside
    // From the last ':' onward, with the zeros removed, exactly the unit's answer must remain; the
    // noise lies before it.
    QByteArray clean = raw.mid(raw.lastIndexOf(':'));
    clean.replace(QByteArray(1, '\0'), QByteArray());
    EXPECT_EQ(clean, wire);
}
