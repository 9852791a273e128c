#include "conversion/progress.h"

#include <string>

#include "common/decimal_text.h"
#include "conversion/conversion_context.h"
#include "conversion/convert_trace.h"

namespace linkscribe {

void AdvanceFrameProgress(ConversionContext& context) {
    // Every reader passes here once per frame-start line, before the frame is written.
    if (context.host.CancelRequested()) throw ConversionCancelled();
    ++context.framesFound;
    context.host.StepProgress();
    context.host.SetCaption(std::string(DecimalText(context.host.ProgressPosition()).View()));
}

}  // namespace linkscribe
