#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "conversion/frame_sink.h"

struct pcap;
struct pcap_dumper;

namespace linkscribe {

// The time of day a frame header's time text gives (its first HH:MM, with :SS and a
// fraction when there), in microseconds; nothing when the text holds no time.
std::optional<std::int64_t> TimeOfDayMicroseconds(std::string_view timeText);

// The start (UTC midnight, in seconds since 1970) of the day on which path was last
// modified: the day given to traces that only know the time of day.
std::int64_t ModificationDayStart(const std::string& path);

// Writes the kept frames as a pcap capture of LINKTYPE_LINUX_LAPD, through libpcap: the
// direction in the pseudo-header, the time of day on the base day (the next day once the
// times run backwards, past midnight), the frame's octets behind it.
class CaptureWriter : public FrameSink {
  public:
    // Creates path; IoError messages name name (the path when empty).
    CaptureWriter(const std::string& path, std::int64_t baseDayStart, std::string name = {});
    // Writes into file, opened for writing, and closes it at Close; messages name name.
    CaptureWriter(std::FILE* file, std::int64_t baseDayStart, std::string name);
    ~CaptureWriter() override;
    CaptureWriter(const CaptureWriter&) = delete;
    CaptureWriter& operator=(const CaptureWriter&) = delete;

    void Take(const TraceFrame& frame) override;
    // Writes out what libpcap still holds and closes the file; throws IoError on failure.
    void Close();

  private:
    void Open(std::FILE* file);

    std::string name_;
    struct pcap* pcap_ = nullptr;
    struct pcap_dumper* dumper_ = nullptr;
    std::int64_t dayStart_;
    std::int64_t lastTimeOfDay_ = 0;  // microseconds
    std::int64_t lastStamp_ = 0;      // microseconds since 1970
};

}  // namespace linkscribe
