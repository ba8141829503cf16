// The receive path's rules: received characters cut into answer lines, each line checked as
// a frame and read for the line monitor. Lines stay within the longest answer, and a frame
// that passes the check has whole bytes summing to zero.
#include "fuzz_target.h"

#include "configurator/link/frame_check.h"
#include "configurator/link/line_assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    veldar::LineAssembler assembler;
    for (std::size_t i = 0; i < size; ++i) {
        const auto event = assembler.feed(static_cast<char>(data[i]));
        if (!event || event->kind != veldar::LineAssembler::Event::Kind::Line) continue;
        FUZZ_CHECK(event->text.size() <= veldar::LineAssembler::kCapacity);
        const veldar::CheckedFrame frame = veldar::checkFrame(event->text);
        veldar::monitorFields(event->text);
        if (frame.fault != veldar::FrameFault::None) continue;
        FUZZ_CHECK(frame.bytes.size() >= 3 && frame.bytes.size() * 2 == event->text.size());
        std::uint8_t sum = 0;
        for (char b : frame.bytes) sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(b));
        FUZZ_CHECK(sum == 0);
    }
    return 0;
}
