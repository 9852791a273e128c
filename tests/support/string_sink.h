#pragma once

#include <string>
#include <string_view>

#include "common/byte_sink.h"

namespace linkscribe::test {

// Collects what is written, in memory.
class StringSink : public ByteSink {
  public:
    StringSink() : ByteSink("memory") {}
    void Write(std::string_view data) override { bytes.append(data); }
    std::string bytes;
};

}  // namespace linkscribe::test
